// The video input of the editing page: the phones' source (its 16 x 16 placeholder under the capture
// name before any frame, the quad showing nothing of the video, a host texture taken by reference and
// published under both names, LAST_QUEUE_TEXTURE first, a new texture on every good call, a refused
// call republishing the current one), the Windows source (the numbered frames of test:palm/ looping
// after the last, the latest Update's frame under both names, DEVICE_CAPTURE first; SetTexture only
// logs) and the selector by platform. Pixels are read through a material that samples DEVICE_CAPTURE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "cutter_stage.h"
#include "pages/cutter/android_ios_video_cutter.h"
#include "pages/cutter/video_cutter.h"
#include "pages/cutter/windows_video_cutter.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "render/nodes/parameter_slots.h"
#include "render/textures/async_texture.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::pages::cutter::testing {
namespace {

using value::Value;

// Feeds the two video sources by hand and watches three outputs: the textures they publish by
// name, the texture on the phones' quad, and the pixels seen through a probe material. Each source
// is built with Recorder(), and published_ holds what it published in order, so tests clear that
// list before the call they want to judge. The phones' fixture initializes its source in SetUp,
// while the Windows fixture writes real JPEG frames to a temporary folder and leaves Initialize to
// each test. The selector test needs no stage and compares the chosen pointer with the two sources
// it passed in.
Value Size(double width, double height) {
  value::TablePtr list = value::Table::Make();
  list->push(value::Num(width));
  list->push(value::Num(height));
  return Value(list);
}

// Keeps order and duplicates, so a comparison with the result checks which name was published
// first and that nothing was published twice.
std::vector<std::string> Names(const std::vector<std::pair<std::string, tamrixcore::TexturePtr>>& published) {
  std::vector<std::string> names;
  for (const auto& [name, texture] : published) names.push_back(name);
  return names;
}

using Names2 = std::vector<std::string>;

class PhoneSourceTest : public CutterStage {
 protected:
  void SetUp() override {
    // The base stage goes first, because Initialize needs its camera. Initialize already publishes
    // the placeholder, so published_ is not empty when a test body starts.
    CutterStage::SetUp();
    source_ = std::make_unique<AndroidIosVideoCutter>(Recorder());
    source_->Initialize(camera_, "test:palm/", "output%04d.jpg", "point.txt");
  }
  // Reads what the quad itself would draw, which can differ from the published texture: before the
  // first good frame it is null although the placeholder is published.
  tamrixcore::TexturePtr QuadTexture() const {
    return source_->node->render->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE"))
        .asHandleOf<tamrixcore::TextureEntity>();
  }
  std::unique_ptr<AndroidIosVideoCutter> source_;
};

TEST_F(PhoneSourceTest, BeforeAnyFrameTheCaptureNameGivesThePlaceholderAndTheQuadShowsNoVideo) {
  ASSERT_NE(source_->mCamTexEntity, nullptr);
  // One entry only: LAST_QUEUE_TEXTURE is not published until SetTexture is called.
  EXPECT_EQ(Names(published_), (Names2{"DEVICE_CAPTURE"}));
  EXPECT_EQ(Named("DEVICE_CAPTURE"), source_->mCamTexEntity);
  EXPECT_EQ(source_->mCamTexEntity->GetSize(), maths::vector2(16, 16));
  EXPECT_EQ(source_->mCamTexStream->format, tamrixcore::PF_R8G8B8);
  EXPECT_EQ(source_->mCamTexEntity->GetWrap(),
            std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  // The kept source has four bytes for each pixel, 16 * 16 * 4 = 1024, although the stream's
  // format names three channels.
  EXPECT_EQ(source_->mCamTexEntity->GetSourceStream().size(), 16u * 16u * 4u) << "its source kept";
  EXPECT_EQ(source_->GetVideoTexture().first, source_->mCamTexEntity);
  EXPECT_EQ(source_->GetVideoTexture().second, nullptr);
  EXPECT_EQ(QuadTexture(), nullptr) << "no video on the quad";
  EXPECT_EQ(source_->node->GetSequence(), kMainSequence);
  EXPECT_TRUE(source_->Update(0.5));
  // Without drawing the test ends here and the checks above still count; only the black probe
  // picture is left out.
  if (!Draws()) return;
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Probe(), glimmora::testing::Solid(kSize, kSize, 0, 0, 0), 0,
                                             "cutter_placeholder"));
}

TEST_F(PhoneSourceTest, ACallWithoutSizeOrIdLogsAndRepublishesTheCurrentTextureLastQueueFirst) {
  // The line is the size message, which is logged at Info level even when the call is refused; the
  // refusal itself is a separate Error line.
  struct Case {
    const char* what;
    Value size, id;
    const char* line;
  };
  // The rows cover each way a call can lack a usable size or id. 1 << 40 does not fit the 32 bits
  // of a GL name, and its low 32 bits are 0, so it must be refused and not cut down. The text "7"
  // is not turned into a number.
  const Case cases[] = {
      {"no id", Size(720, 1280), Value(), "video size w: 720 h: 1280"},
      {"no size", Value(), value::Int(5), "video size w: nil h: nil"},
      {"a size of one number", Value(value::Table::Make()), value::Int(5), "video size w: nil h: nil"},
      {"an id of no texture", Size(720, 1280), value::Int(0), "video size w: 720 h: 1280"},
      {"an id past the host's names", Size(720, 1280), value::Int(std::int64_t{1} << 40),
       "video size w: 720 h: 1280"},
      {"a text for the id", Size(720, 1280), Value("7"), "video size w: 720 h: 1280"},
  };
  const tamrixcore::TexturePtr placeholder = source_->mCamTexEntity;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Dropping the earlier entries, the one from Initialize included, leaves just the two that
    // this call publishes.
    published_.clear();
    corelib::LogCapture log;
    source_->SetTexture(c.size, c.id);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, c.line)) << c.line;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "empty size or texid"));
    EXPECT_EQ(source_->mCamTexEntity, placeholder);
    EXPECT_EQ(Names(published_), (Names2{"LAST_QUEUE_TEXTURE", "DEVICE_CAPTURE"}));
    for (const auto& [name, texture] : published_) EXPECT_EQ(texture, placeholder) << name;
    // A refused call publishes the placeholder again but does not put it on the quad.
    EXPECT_EQ(QuadTexture(), nullptr);
  }
  EXPECT_EQ(Named("LAST_QUEUE_TEXTURE"), placeholder);
}

TEST_F(PhoneSourceTest, ASizeAndAnIdMakeANewTextureOnEveryCallAlsoForTheSameId) {
  source_->SetTexture(Size(720, 1280), value::Int(42));
  // Keeping this pointer also keeps the first entity alive, so the second one cannot get the same
  // address and the comparison by pointer below is sound.
  const tamrixcore::TexturePtr first = source_->mCamTexEntity;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSource(), tamrixcore::TextureEntity::Source::Host);
  EXPECT_EQ(first->GetHostID(), 42u);
  // The format is not an argument of SetTexture: a host texture is marked as YUV420P by the
  // source, in the entity and in the stream alike.
  EXPECT_EQ(first->GetHostFormat(), tamrixcore::PF_YUV420P);
  EXPECT_TRUE(first->IsHostReference());
  EXPECT_EQ(first->GetSize(), maths::vector2(720, 1280));
  EXPECT_EQ(source_->mCamTexStream->format, tamrixcore::PF_YUV420P);
  EXPECT_EQ(QuadTexture(), first);
  EXPECT_EQ(Named("DEVICE_CAPTURE"), first);
  EXPECT_EQ(Named("LAST_QUEUE_TEXTURE"), first);
  source_->SetTexture(Size(720, 1280), value::Int(42));
  EXPECT_NE(source_->mCamTexEntity, first) << "a new entity for the same id";
  EXPECT_EQ(source_->mCamTexEntity->GetHostID(), 42u);
  EXPECT_EQ(QuadTexture(), source_->mCamTexEntity);
  // A refused call afterwards keeps the last good texture.
  const tamrixcore::TexturePtr good = source_->mCamTexEntity;
  source_->SetTexture(Size(720, 1280), Value());
  EXPECT_EQ(Named("DEVICE_CAPTURE"), good);
  // The size is kept as the script's own kind of list, whose index 1 holds the width.
  EXPECT_EQ(source_->size.asTable()->rawget(std::int64_t{1}), value::Num(720));
}

TEST_F(PhoneSourceTest, TheHostsTextureShowsUnderTheCaptureNameAsTheHostMadeIt) {
  gpu::GlesDevice* device = glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the host texture's pixels");
  const gpu::Image picture = glimmora::testing::Gradient(kSize, kSize);
  // The texture is made directly in GL, as a host would make it, and the source gets nothing but
  // its number and size.
  const GLuint id = glimmora::testing::HostTexture(picture);
  source_->SetTexture(Size(kSize, kSize), value::Int(id));
  EXPECT_TRUE(glimmora::testing::ImagesMatch(Probe(), picture, 1, "cutter_host_texture"));
  // The source refers to the texture without owning it, so the test deletes the name, and only
  // after Probe has drawn with it.
  glDeleteTextures(1, &id);
}

// --- the Windows source ---

class WindowsSourceTest : public CutterStage {
 protected:
  void SetUp() override {
    CutterStage::SetUp();
    // Frames 1, 2 and 3: red, green and blue.
    const std::uint8_t colours[3][3] = {{230, 20, 20}, {20, 230, 20}, {20, 20, 230}};
    // Numbering starts at 1 to match the player's first frame, giving palm/output0001.jpg to
    // palm/output0003.jpg. Such a name takes 19 characters and the closing zero, which fits the
    // buffer of 32.
    for (int frame = 1; frame <= 3; ++frame) {
      const std::uint8_t* c = colours[frame - 1];
      const std::vector<std::uint8_t> jpeg =
          gpu::EncodeJpeg(glimmora::testing::Solid(8, 8, c[0], c[1], c[2]));
      char name[32];
      std::snprintf(name, sizeof name, "palm/output%04d.jpg", frame);
      folder_.Write(name, std::string(jpeg.begin(), jpeg.end()));
    }
    // With the temporary folder as the root of "test:", the path test:palm/ leads to the files
    // just written. This has to be in place before a test calls Initialize.
    ASSERT_TRUE(runtime::Current().Get<corelib::IFileSystem>().SetRoot("test:", folder_.path().string()));
    source_ = std::make_unique<WindowsVideoCutter>(runtime::Current(), Recorder());
  }
  // Steps the source by `dt` and lets the frames it asked for arrive.
  void Step(double dt) {
    // The first Update moves the time and asks for the frame, Wait lets the loading finish, and
    // DeliverAnswers hands the result over. The second Update, with 0, publishes the loaded frame
    // without moving on. Clearing in between leaves only that last publication in published_.
    source_->Update(dt);
    ASSERT_TRUE(render::AsyncTexture::Wait());
    runtime::Current().Get<corelib::IServicesSystem>().DeliverAnswers();
    published_.clear();
    source_->Update(0);
  }
  // Which of the three frames a texture holds: the channel that stands out; -1 for none.
  static int FrameOf(const std::shared_ptr<const tamrixcore::TextureEntity>& texture) {
    // A missing texture or one without a full pixel counts as no frame, so the read below stays
    // within the data.
    if (!texture || texture->Pixels().size() < 4) return -1;
    const std::uint8_t* p = texture->Pixels().data();
    // The strong channel is 230 and the weak ones are 20, so a limit of 150 tells them apart even
    // after JPEG loss. Channel 0 is red and gives frame 1.
    for (int channel = 0; channel < 3; ++channel)
      if (p[channel] > 150) return channel + 1;
    return -1;
  }
  static int FrameOf(const gpu::Image& image) {
    // The centre of the drawn picture stands for the whole, as each frame has a single colour.
    const std::uint8_t* p = image.at(kSize / 2, kSize / 2);
    for (int channel = 0; channel < 3; ++channel)
      if (p[channel] > 150) return channel + 1;
    return -1;
  }

  // Declared before the source, so it is destroyed after it: the folder still exists while the
  // source is being torn down.
  glimmora::testing::TempDir folder_;
  std::unique_ptr<WindowsVideoCutter> source_;
};

TEST_F(WindowsSourceTest, TheFramesOfTheFolderLoopAndTheNamesShowTheLatestUpdatesFrame) {
  source_->Initialize(camera_, "test:palm/", "output%04d.jpg", "point.txt");
  EXPECT_EQ(source_->GetVideoTexture().first, nullptr) << "none before the first Update";
  EXPECT_TRUE(published_.empty());
  ASSERT_NE(source_->animation, nullptr);
  EXPECT_EQ(source_->animation->played.fps, 30.0);
  EXPECT_TRUE(source_->animation->played.repeat);
  EXPECT_EQ(source_->animation->played.firstFrame, 1);
  EXPECT_EQ(source_->animation->played.alphaFormat, std::nullopt);
  // Nothing waits for the loader here, unlike in Step, so this shows what is published before a
  // frame has arrived.
  EXPECT_TRUE(source_->Update(0));
  EXPECT_EQ(Names(published_), (Names2{"DEVICE_CAPTURE", "LAST_QUEUE_TEXTURE"}));
  EXPECT_EQ(published_.front().second, render::emptyimage::GetImage(runtime::Current()))
      << "the empty image while loading";
  // At 30 frames a second a step of 1/30 s moves on by one frame, so the frame is 1 + step % 3:
  // step 3 gives 1 again, which is the loop.
  const int expected[] = {1, 2, 3, 1, 2};
  for (int step = 0; step < 5; ++step) {
    SCOPED_TRACE(step);
    if (step > 0)
      Step(1.0 / 30.0);
    else
      Step(0);
    EXPECT_EQ(Names(published_), (Names2{"DEVICE_CAPTURE", "LAST_QUEUE_TEXTURE"}));
    EXPECT_EQ(FrameOf(Named("DEVICE_CAPTURE")), expected[step]);
    EXPECT_EQ(Named("LAST_QUEUE_TEXTURE"), Named("DEVICE_CAPTURE"));
    EXPECT_EQ(source_->GetVideoTexture().first, published_.front().second);
    if (Draws()) {
      EXPECT_EQ(FrameOf(Probe()), expected[step]) << "the pixels of the capture name";
    }
  }
}

TEST_F(WindowsSourceTest, SetTextureOnlyLogsItsError) {
  source_->Initialize(camera_, "test:palm/", "output%04d.jpg", "");
  Step(0);
  const auto before = Named("DEVICE_CAPTURE");
  // Cleared after Step, so that the list can show below that SetTexture published nothing.
  published_.clear();
  corelib::LogCapture log;
  // A good size and id, which the phones' source would accept, so the refusal comes from the
  // Windows source and not from the arguments.
  source_->SetTexture(Size(720, 1280), value::Int(3));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "windows platform: 720 h: 1280"));
  EXPECT_EQ(Named("DEVICE_CAPTURE"), before);
  EXPECT_TRUE(published_.empty());
}

// --- the selector ---

TEST(VideoCutterSelector, ChoosesBySourceOncePerRuntimeAndLogsAPlatformWithNone) {
  // An empty platform stands for a host that has not named one, and it is expected to end like a
  // platform without a source.
  struct Case {
    std::optional<core::Platform> platform;
    const char* expected;  // "phones", "windows" or "none"
  };
  const Case cases[] = {{core::Platform::Windows, "windows"},
                        {core::Platform::Android, "phones"},
                        {core::Platform::IOS, "phones"},
                        {core::Platform::MacOS, "none"},
                        {std::nullopt, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // New objects for each row, because a selector keeps its choice and would carry the first
    // row's answer into the next.
    AndroidIosVideoCutter phones;
    WindowsVideoCutter windows(runtime::Current());
    VideoCutter selector(phones, windows);
    // The flags are copied and only the platform is changed, so the other flags keep their values.
    core::HostFlags flags = core::Flags();
    flags.platform = c.platform;
    core::SetFlags(flags);
    corelib::LogCapture log;
    VideoSource* chosen = selector.Load();
    // Comparing addresses shows that the selector hands out the very objects it was given.
    const std::string what = chosen == &phones ? "phones" : chosen == &windows ? "windows" : "none";
    EXPECT_EQ(what, c.expected);
    EXPECT_EQ(log.Count("video_cutter: no video source for this platform"), what == "none" ? 1u : 0u);
    // Changing the platform after the first Load tests the kept choice. For the phones and for
    // none, a second evaluation would now give the Windows source.
    flags.platform = core::Platform::Windows;
    core::SetFlags(flags);
    EXPECT_EQ(selector.Load(), chosen) << "evaluated once";
    // The count must not grow either: a result of none is remembered like any other, so the
    // message is not logged again on each Load.
    EXPECT_EQ(log.Count("video_cutter: no video source for this platform"), what == "none" ? 1u : 0u);
  }
}

}  // namespace
}  // namespace glimmora::pages::cutter::testing
