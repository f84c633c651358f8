// The video template's picture cache, mask render and mask sequences: what the cache fetches of the
// host and when, the render's mesh and uniforms, the sequences' frame choice, reports and pictures on
// phones, and the desktop sequence's test data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "render/textures/async_texture.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/mask_render.h"
#include "templates/wemba/mask_sequence.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::templates::wemba {
namespace {

using testing::Platform;

// Fills the whole buffer with the same byte, four bytes per pixel, so an 8 x 4 picture holds 128
// bytes. The pictures differ only in size, and the tests tell them apart by it. The cast comes
// before the multiplication so that the product is computed as size_t.
tamrixcore::PixelStreamPtr Stream(int width, int height) {
  return host::MakePixelStream(width, height, host::PixelLayout::RGBA,
                               std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200));
}

// Members are initialised in the order they are declared, so rt must stay first: the bridge is
// registered with it and the cache is fetched from it.
class PictureCache : public ::testing::Test {
 protected:
  runtime::Runtime& rt = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = testing::RegisterBridge(rt);
  CustomTexture& cache = rt.Get<CustomTexture>();
  corelib::LogCapture log;
  // Counts the fetches alone. The question whether a picture changed is a separate host operation
  // and has its own count.
  int Fetches() const { return bridge->ai.Calls(host::AIOperation::GetCustomTexture); }
};

TEST_F(PictureCache, APictureIsFetchedOnceUntilTheHostSaysItChanged) {
  cache.Initialize();
  bridge->ai.pictures[1] = Stream(8, 4);
  const CustomPicture first = cache.GetCustomTexture(1);
  ASSERT_TRUE(first.texture);
  EXPECT_EQ(first.size, maths::vector2(8, 4));
  EXPECT_EQ(first.texture->GetSize(), maths::vector2(8, 4));
  EXPECT_TRUE(first.texture->GetMipmap());
  EXPECT_EQ(first.texture->GetFilter().first, tamrixcore::TF_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(first.texture->GetWrap().first, tamrixcore::TW_CLAMP_TO_EDGE);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "halvine change texture, Request id is: 1"));
  EXPECT_FALSE(cache.isNew);
  // Comparing texture pointers shows that the stored object itself comes back, not an equal
  // picture built again.
  for (int call = 0; call < 3; ++call) EXPECT_EQ(cache.GetCustomTexture(1).texture, first.texture);
  EXPECT_EQ(Fetches(), 1) << "nothing fetched until the change flag";
  // The first call and the three of the loop make 4 questions, against a single fetch.
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::IsCustomTextureChanged), 4) << "asked on every call";
  // The flag and the new picture are both needed: the flag makes the cache fetch again, and the
  // size going from 8 x 4 to 2 x 2 proves that the stored entry was replaced.
  bridge->ai.changedPictures = {1};
  bridge->ai.pictures[1] = Stream(2, 2);
  EXPECT_EQ(cache.GetCustomTexture(1).size, maths::vector2(2, 2));
  EXPECT_EQ(Fetches(), 2);
}

TEST_F(PictureCache, AHostTextureIsWrappedByIdAndAnIdOfZeroStoresNothing) {
  cache.Initialize();
  // The three numbers are the texture id, the width and the height; further down {17, 64, 32}
  // comes back as host id 17 and size 64 x 32. The zero id is the case under test, so the size
  // given beside it must not lead to a stored entry.
  bridge->ai.glPictures[3] = {0, 64, 64};
  EXPECT_FALSE(cache.GetCustomTexture(3).texture);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "halvine change texture, Request id is: 3, tex id: 0"));
  // isNew drops to false only once a picture has been stored, as in the test before; an id of zero
  // stores nothing and so leaves it true.
  EXPECT_TRUE(cache.isNew) << "the first-load phase goes on";
  bridge->ai.glPictures[3] = {17, 64, 32};
  // No change flag is set here. The id is fetched again because nothing is stored for it yet.
  const CustomPicture picture = cache.GetCustomTexture(3);
  ASSERT_TRUE(picture.texture);
  EXPECT_EQ(picture.texture->GetSource(), tamrixcore::TextureEntity::Source::Host);
  EXPECT_EQ(picture.texture->GetHostID(), 17u);
  EXPECT_EQ(picture.size, maths::vector2(64, 32));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "halvine change texture, Request id is: 3, tex id: 17"));
}

TEST_F(PictureCache, NoPictureIsSaidOnEveryCallAndAPictureThatComesLaterIsTaken) {
  cache.Initialize();
  bridge->ai.pictures[1] = Stream(4, 4);
  // Storing picture 1 first ends the first-load phase, so the calls for picture 2 below run with
  // isNew already false.
  ASSERT_TRUE(cache.GetCustomTexture(1).texture);
  for (int call = 0; call < 3; ++call) EXPECT_FALSE(cache.GetCustomTexture(2).texture);
  EXPECT_EQ(log.Count("halvine texture is null! Request id is: 2"), 3u);
  // Mended: an id with nothing stored is asked for on every call, not only in the first-load phase.
  bridge->ai.pictures[2] = Stream(6, 6);
  EXPECT_TRUE(cache.GetCustomTexture(2).texture) << "taken at the first call after the host has it";
  // Clear empties the textures and the sizes together. As isNew stays false, the fetch that
  // follows is caused by the missing entry and not by a new first-load phase.
  cache.Clear();
  EXPECT_TRUE(cache.customtexture_map.empty());
  EXPECT_TRUE(cache.customtexture_size.empty());
  EXPECT_FALSE(cache.isNew) << "Clear keeps the flag";
  // Counted after Clear, so the difference of one belongs to the next call alone.
  const int before = Fetches();
  EXPECT_TRUE(cache.GetCustomTexture(1).texture) << "after Clear the picture is fetched again";
  EXPECT_EQ(Fetches(), before + 1);
}

// The grid's index list, from its own formula: cells row by row, (a, b, c) and (a, c, d).
TEST(MaskRenders, HoldTheGridsIndicesAndStartHiddenAndEmpty) {
  // AssemblyMaterial gives an empty result for a name it does not know, so the dereference relies
  // on "Simple" being a known one.
  MaskRender render(runtime::Current(), *AssemblyMaterial("Simple", "Blend", 1));
  ASSERT_TRUE(render.render);
  EXPECT_FALSE(render.render->IsRenderProperty(tamrixcore::RP_SHOW)) << "made hidden";
  const std::vector<std::uint32_t>& indices = render.indexstream->Indices();
  // 10 x 10 cells of two triangles with three indices each make 600 indices, over a grid of 11 x
  // 11 = 121 vertices.
  ASSERT_EQ(indices.size(), 600u);
  std::size_t at = 0;
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) {
      // The loops count cells from 1 and the indices count vertices from 0, with 11 vertices to a
      // row. Cell (1, 1) gives a = 0, b = 11, c = 12, d = 1, so the triangles 0, 11, 12 and 0, 12,
      // 1. The last cell, (10, 10), gives 108, 119, 120 and 109, which ends exactly on vertex 120.
      const std::uint32_t a = (i - 1) * 11 + (j - 1), b = i * 11 + (j - 1), c = i * 11 + j,
                          d = (i - 1) * 11 + j;
      for (std::uint32_t expected : {a, b, c, a, c, d})
        ASSERT_EQ(indices[at++], expected) << "cell " << i << "," << j;
    }
  const auto* positions = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_TRUE(positions);
  // Each vertex has four floats. The fourth is zero too, while a written vertex has 1 there; a
  // later test uses this to see that nothing was written.
  EXPECT_EQ(positions->data, std::vector<float>(121 * 4, 0.0f));
  EXPECT_EQ(render.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->storedType,
            tamrixcore::DT_HALF_FLOAT);
  render.SetShow(true);
  EXPECT_TRUE(render.render->IsRenderProperty(tamrixcore::RP_SHOW));
  render.Clear();
  EXPECT_FALSE(render.node);
  EXPECT_NO_THROW(render.Clear()) << "a second Clear does nothing";
}

// Reads a uniform back from the render by its name, through the slot the engine's material system
// gives for it. A value of another type yields T{}, that is zeros, so an expected value should not
// be all zeros, or a parameter that was never set would pass as well.
template <class T>
T Parameter(const MaskRender& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  const value::Value v = render.render->GetParameter(slot);
  const T* got = v.as<T>();
  return got ? *got : T{};
}

TEST(MaskRenders, TheChannelAndTheMaskGoToTheirUniforms) {
  MaskRender render(runtime::Current(), *AssemblyMaterial("SimpleV2", "Add", 2));
  // The channel's letter becomes a unit vector and an index: "G" gives (0, 1, 0) and 1. Both the
  // render's own fields and the uniforms are checked, since the fields alone would not show that
  // the material received them.
  render.SetMaskChannel("G");
  EXPECT_EQ(render.mask_channel_uniform, maths::vector3(0, 1, 0));
  EXPECT_EQ(render.mask_location.x, 1.0f);
  EXPECT_EQ(Parameter<maths::vector3>(render, "MASK_CHANNEL"), maths::vector3(0, 1, 0));
  EXPECT_EQ(Parameter<maths::vector1>(render, "MASK_LOCATION").x, 1.0f);
  render.SetMaskChannel("g");
  EXPECT_EQ(render.mask_channel_uniform, maths::vector3(0, 1, 0)) << "a lower-case g keeps the choice";
  EXPECT_EQ(Parameter<maths::vector3>(render, "MASK_CHANNEL"), maths::vector3(0, 1, 0));
  auto mask = std::make_shared<tamrixcore::TextureEntity>();
  // The metadata carries the size that TEXTURE_SIZE must report below, so it is pushed before the
  // resource is created.
  mask->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(maths::vector2(720, 1280), 5u));
  mask->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  mask->CreateResource();
  // One call hands over the mask and its channel: the size uniform follows the texture, and the
  // channel moves from G to (0, 0, 1).
  render.SetMaskTexture(mask, "B");
  EXPECT_EQ(Parameter<maths::vector2>(render, "TEXTURE_SIZE"), maths::vector2(720, 1280));
  EXPECT_EQ(Parameter<maths::vector3>(render, "MASK_CHANNEL"), maths::vector3(0, 0, 1));
  // The name has to match the material's spelling exactly. Only the existence of a slot is checked
  // here, not a value.
  EXPECT_GT(
      runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("MASK_COORNIDATE"),
      0);
}

TEST(MaskRenders, AnUpdateWritesTheVerticesItIsGiven) {
  MaskRender render(runtime::Current(), *AssemblyMaterial("Simple", "Blend", 1));
  // Two positions but one coordinate: the lists may differ in length, and each is written as far
  // as it goes.
  const std::vector<maths::vector2> points = {{0.5f, -0.25f}, {0.125f, 1.0f}};
  const std::vector<maths::vector2> coordinates = {{0.25f, 0.75f}};
  render.Update(points, coordinates);
  // The references are bound once and read again after Update2, so the stream has to write into
  // the same vectors instead of replacing them.
  const auto& position = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  const auto& coordinate = render.vertexstream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
  // A point is widened to four floats with z = 0 and w = 1, while a texture coordinate gets two
  // zeros behind it.
  EXPECT_EQ(std::vector<float>(position.begin(), position.begin() + 8),
            (std::vector<float>{0.5f, -0.25f, 0, 1, 0.125f, 1.0f, 0, 1}));
  EXPECT_EQ(std::vector<float>(position.begin() + 8, position.end()), std::vector<float>(119 * 4, 0.0f));
  EXPECT_EQ(std::vector<float>(coordinate.begin(), coordinate.begin() + 4),
            (std::vector<float>{0.25f, 0.75f, 0, 0}));
  // The range counts vertices from 1 and includes both ends. Update marks the whole grid, 1 to
  // 121, even when it was given two points.
  EXPECT_EQ(render.vertexstream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 121}));
  // Takes the range away, so that the one read at the end comes from Update2 alone.
  render.vertexstream->TakeDirtyRange();
  const std::vector<maths::vector2> corners = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 0}};
  render.Update2(corners, corners);
  EXPECT_EQ(std::vector<float>(position.begin(), position.begin() + 16),
            (std::vector<float>{-1, 1, 0, 1, 1, 1, 0, 1, -1, -1, 0, 1, 1, -1, 0, 1}));
  EXPECT_EQ(position[16], 0.0f) << "four corners only";
  // Update2 marks only the four corner vertices, so far less of the stream is dirty than after
  // Update.
  EXPECT_EQ(render.vertexstream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 4}));
}

// A frame record whose top-left corner is (n, 2n): frame n.
keypoints::FramePtr Frame(int n) {
  auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(720, 1280));
  // The corners go in as x, y pairs: top left, top right, bottom left, bottom right. Only the
  // first depends on n, so the first vertex is enough to recognise the frame.
  frame->PushSquare(n, 2 * n, 720, 0, 0, 1280, 720, 1280);
  return frame;
}

// Which frame the render shows: its first vertex's x back in pixels.
int Shown(const MaskSequenceBase& sequence) {
  // Turns a position in -1 to 1 back into 0 to 720 pixels. Frame 4 has x = 2 * 4 / 720 - 1, about
  // -0.9889, which comes back as 4; the rounding absorbs the float error. A stream that was never
  // written has x = 0 and reads as 360, which is none of the frames used here.
  const float x = sequence.maskrender->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data[0];
  return static_cast<int>(std::lround((x + 1.0f) / 2.0f * 720.0f));
}

class PhoneSequence : public ::testing::Test {
 protected:
  // Runs after the members are initialised, so the bridge is already registered. The platform must
  // be set before a sequence is made, because the selector picks the class by it.
  void SetUp() override {
    testing::RunAs(Platform::Android);
    rt.Get<CustomTexture>().Initialize();
  }
  std::unique_ptr<MobileMaskSequence> Make(MaskSequenceParameters parameters = {}) {
    auto made = MakeMaskSequence(rt, std::move(parameters));
    EXPECT_TRUE(dynamic_cast<MobileMaskSequence*>(made.get()));
    // The same object passes from the base pointer to one of the phone class, so ownership is
    // never doubled and the tests can reach the phone class's members.
    return std::unique_ptr<MobileMaskSequence>(static_cast<MobileMaskSequence*>(made.release()));
  }
  runtime::Runtime& rt = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = testing::RegisterBridge(rt);
  corelib::LogCapture log;
};

TEST_F(PhoneSequence, TheHostsIndexPicksTheFrameClampedWithTheError) {
  auto sequence = Make({.channel = "R"});
  // Without a picture id the update stops before it asks for a frame index, and the cases below
  // would test nothing.
  sequence->reading.maskID = 1;
  bridge->ai.pictures[1] = Stream(4, 4);
  bridge->ai.frameIndex = 0;
  sequence->Update(0.03);
  EXPECT_EQ(log.Count("Frame index error!"), 0u) << "before the first frame nothing changes";
  // The fourth float of a written vertex is 1, so a zero shows that the update left the mesh
  // alone.
  EXPECT_EQ(sequence->maskrender->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data[3], 0.0f);
  for (int n = 1; n <= 5; ++n) sequence->reading.squareframes.push_back(Frame(n));
  // The host counts frames from 0 and the sequence from 1. With five frames, index 3 shows frame
  // 4; index 9 becomes 10 and is clamped to 5; index -1 becomes 0 and is clamped to 1. The error
  // names the number before the clamp.
  struct Case {
    std::int64_t index;
    int shown;
    const char* error;
  } cases[] = {{0, 1, nullptr},
               {3, 4, nullptr},
               {9, 5, "Frame index error! TheFrameIndex is: 10"},
               {-1, 1, "Frame index error! TheFrameIndex is: 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Emptied for each case, or an error of an earlier case would spoil the count of zero in a
    // later one.
    log.Clear();
    bridge->ai.frameIndex = c.index;
    sequence->Update(0.03);
    EXPECT_EQ(Shown(*sequence), c.shown);
    if (c.error)
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.error));
    else
      EXPECT_EQ(log.Count("Frame index error!"), 0u);
  }
  EXPECT_TRUE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW)) << "the picture is there";
}

TEST_F(PhoneSequence, WithoutAPictureIdEveryUpdateReportsItAndAsksNoIndex) {
  auto sequence = Make();
  sequence->reading.squareframes.push_back(Frame(1));
  bridge->ai.frameIndex = 0;
  for (int frame = 0; frame < 3; ++frame) sequence->Update(0.03);
  // One report of code 4 for every update: the report is repeated and not limited to the first
  // frame.
  EXPECT_EQ(bridge->ai.errorReports, (std::vector<std::int64_t>{4, 4, 4}));
  EXPECT_EQ(log.Count("Mask id is nil! Maybe the rect file load failed!"), 3u);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetFrameIndex), 0) << "no code 2 beside code 4";
  sequence->reading.maskID = 2;
  // Now the id is present and the index has no value, so the update passes the first check and
  // stops at the second, with code 2.
  bridge->ai.frameIndex.reset();
  sequence->Update(0.03);
  EXPECT_EQ(bridge->ai.errorReports.back(), 2);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "The frame index is null"));
}

TEST_F(PhoneSequence, TheRectangleShowsExactlyWhileTheCacheHoldsThePicture) {
  auto sequence = Make();
  sequence->reading.maskID = 2;
  sequence->reading.squareframes.push_back(Frame(1));
  bridge->ai.frameIndex = 0;
  // The host has no picture 2 yet. The sequence keeps its default picture as the texture but hides
  // the rectangle, so the stand-by picture is not seen.
  sequence->Update(0.03);
  EXPECT_FALSE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "custom_texture is nil"));
  EXPECT_EQ(sequence->custom_texture, sequence->default_picture);
  bridge->ai.pictures[2] = Stream(4, 2);
  // No flag is needed for the picture to appear: an id with nothing stored is fetched at every
  // update.
  sequence->Update(0.03);
  EXPECT_TRUE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(sequence->custom_texture_size, maths::vector2(4, 2));
  EXPECT_NE(sequence->custom_texture, sequence->default_picture);
}

TEST_F(PhoneSequence, TheHostsMaskIsWrappedAnewOnEveryCallAndKeptWhenIncomplete) {
  auto sequence = Make();
  // The pointers are compared, not the contents: a new sequence uses the shared empty mask object
  // itself until the host hands one over.
  EXPECT_EQ(sequence->mask_texture, sequence->empty_mask_texture);
  EXPECT_EQ(sequence->empty_mask_texture->GetSize(), maths::vector2(4, 1));
  EXPECT_EQ(sequence->default_picture->GetSize(), maths::vector2(32, 1));
  value::TablePtr size = value::Table::Make();
  // The host's size is a table counted from 1, the width first and then the height.
  size->rawset(1, value::Int(720));
  size->rawset(2, value::Int(1280));
  sequence->SetMaskTexture(value::Int(9), value::Value(size));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "Internal mask id is nil")) << "said, and the mask taken";
  // Keeping this pointer holds the old texture alive, so a new one cannot land at the same address
  // and the comparison below means something.
  const tamrixcore::TexturePtr first = sequence->mask_texture;
  ASSERT_NE(first, sequence->empty_mask_texture);
  EXPECT_EQ(first->GetHostID(), 9u);
  EXPECT_EQ(first->GetSize(), maths::vector2(720, 1280));
  sequence->SetMaskTexture(value::Int(9), value::Value(size));
  EXPECT_NE(sequence->mask_texture, first) << "a new texture object for the same id";
  const tamrixcore::TexturePtr kept = sequence->mask_texture;
  // A nil size refuses the whole call, even though the id is good, and the mask from the call
  // before stays in use.
  sequence->SetMaskTexture(value::Int(9), value::Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "empty size or texid"));
  EXPECT_EQ(sequence->mask_texture, kept);
}

TEST_F(PhoneSequence, TheMaterialIsTheEntrysAndOnlyAChangedShowReachesTheRender) {
  // The material comes back as text, and the render order is written into its queue line: order 3
  // gives OPAQUE + 3.
  EXPECT_NE(AssemblyMaterial("Simple", "Blend", 3)->find("RENDER_QUEUE = OPAQUE + 3\n"), std::string::npos);
  EXPECT_FALSE(AssemblyMaterial("Fancy", "Blend", 1));
  auto sequence = Make({.renderOrder = 3});
  EXPECT_EQ(sequence->renderorder, 3);
  // isShow starts without a value, which is different from false. The first SetShow(false) is
  // therefore a change, and the second one is not.
  EXPECT_FALSE(sequence->isShow);
  sequence->SetShow(false);
  EXPECT_EQ(sequence->isShow, false);
  // Sets the flag directly on the render, without the sequence knowing. If the next SetShow(false)
  // were passed on, the flag would be cleared.
  sequence->maskrender->render->SetRenderProperty(tamrixcore::RP_SHOW);  // to see what is handed on
  sequence->SetShow(false);
  EXPECT_TRUE(sequence->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW))
      << "no change, nothing handed";
  sequence->Clear();
  EXPECT_NO_THROW(sequence->Clear());
}

// The text layout: a square picture in a wide rectangle keeps its proportions about the centre.
TEST_F(PhoneSequence, ATextPictureKeepsItsProportionsAboutTheRectanglesCentre) {
  auto sequence = Make({.isText = true});
  sequence->reading.maskID = 1;
  bridge->ai.pictures[1] = Stream(10, 10);
  auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(720, 1280));
  frame->PushSquare(100, 600, 500, 600, 100, 700, 500, 700);  // 400 x 100 pixels, centre (300, 650)
  sequence->reading.squareframes.push_back(frame);
  bridge->ai.frameIndex = 0;
  sequence->Update(0.03);
  const auto& position = sequence->maskrender->vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  // Takes four floats per vertex and turns the position back into video pixels. Vertex 0 is the
  // top left of the grid, 120 the bottom right, and 60 = 5 * 11 + 5 the middle.
  const auto pixel = [&](int k) { return frame->ToPixelCoordinates(position[4 * k], position[4 * k + 1]); };
  // The square picture is limited by the rectangle's height of 100, so it becomes 100 x 100. About
  // the centre (300, 650) that is x from 250 to 350 and y from 600 to 700.
  EXPECT_NEAR(pixel(0).x, 250, 1.0) << "100 x 100 about x 300";
  EXPECT_NEAR(pixel(0).y, 600, 1.0);
  EXPECT_NEAR(pixel(120).x, 350, 1.0);
  EXPECT_NEAR(pixel(120).y, 700, 1.0);
  EXPECT_NEAR(pixel(60).x, 300, 1.0);
}

TEST(MaskSequenceSelector, GivesTheDesktopClassOnWindowsThePhonesOnPhonesAndNoneElsewhere) {
  runtime::Runtime& rt = runtime::Current();
  testing::RunAs(Platform::Windows);
  EXPECT_TRUE(dynamic_cast<WindowsMaskSequence*>(MakeMaskSequence(rt, {}).get()));
  testing::RunAs(Platform::IOS);
  EXPECT_TRUE(dynamic_cast<MobileMaskSequence*>(MakeMaskSequence(rt, {}).get()));
  testing::RunAs(Platform::MacOS);
  // The capture has to exist before the selector runs, as the error is logged during that call.
  corelib::LogCapture log;
  EXPECT_FALSE(MakeMaskSequence(rt, {}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no mask sequence on macOS"));
}

// The desktop's test data under test:: the mask sequence and the pictures by id.
TEST(DesktopSequence, TakesItsPicturesAndMaskFromTheTestData) {
  runtime::Runtime& rt = runtime::Current();
  glimmora::testing::TempDir dir;
  std::filesystem::create_directories(dir.path() / "mask");
  std::filesystem::create_directories(dir.path() / "customtexture");
  for (int n = 1; n <= 3; ++n)
    ASSERT_TRUE(gpu::WritePng(dir / ("mask/000" + std::to_string(n) + ".jpg"),
                              glimmora::testing::Solid(4, 4, 255, 0, 0)));
  // The three pictures have different sizes, 6 x 3, 5 x 5 and 7 x 7, so a size alone tells which
  // file was taken.
  ASSERT_TRUE(gpu::WritePng(dir / "customtexture/2.png", glimmora::testing::Solid(6, 3, 0, 0, 255)));
  ASSERT_TRUE(gpu::WritePng(dir / "customtexture/output3.png", glimmora::testing::Solid(5, 5, 0, 255, 0)));
  ASSERT_TRUE(gpu::WritePng(dir / "customtexture/output1.jpg", glimmora::testing::Solid(7, 7, 9, 9, 9)));
  // Set before the sequence is made, because the constructor already reads 2.png for the size.
  rt.Get<corelib::IFileSystem>().SetRoot("test:", dir.path().string());
  testing::RunAs(Platform::Windows);
  auto sequence = MakeMaskSequence(rt, {.channel = "R"});
  auto* desktop = dynamic_cast<WindowsMaskSequence*>(sequence.get());
  ASSERT_TRUE(desktop);
  EXPECT_EQ(desktop->custom_texture_size, maths::vector2(6, 3)) << "2.png's size, from construction";
  desktop->reading.maskID = 2;
  for (int n = 1; n <= 3; ++n) desktop->reading.squareframes.push_back(Frame(n));
  // Pictures are loaded outside Update. Each round starts what is due, waits for the loads and
  // delivers their answers; the single Update after the loop then works with what the last round
  // delivered.
  for (int frame = 0; frame < 4; ++frame) {
    desktop->Update(1.0 / 30.0);
    render::AsyncTexture::Wait();
    rt.Get<corelib::IServicesSystem>().DeliverAnswers();
  }
  desktop->Update(1.0 / 30.0);
  EXPECT_EQ(desktop->custom_texture->GetSize(), maths::vector2(5, 5)) << "id 2 takes output3.png";
  // The size is read once from 2.png and is not refreshed when the texture changes, so the two
  // differ here: 6 x 3 against 5 x 5.
  EXPECT_EQ(desktop->custom_texture_size, maths::vector2(6, 3)) << "the size stays the construction's";
  EXPECT_NE(desktop->mask_texture, desktop->empty_mask_texture) << "the playing sequence's picture";
  EXPECT_FALSE(desktop->maskrender->render->IsRenderProperty(tamrixcore::RP_SHOW))
      << "the desktop never shows";

  glimmora::testing::TempDir empty;
  // The root is moved to an empty folder before the second sequence is made, so neither its
  // construction nor its update finds any test data.
  rt.Get<corelib::IFileSystem>().SetRoot("test:", empty.path().string());
  auto without = MakeMaskSequence(rt, {});
  without->reading.maskID = 1;
  without->Update(1.0 / 30.0);
  EXPECT_EQ(without->mask_texture, without->empty_mask_texture) << "no test sequence: the empty mask";
}

}  // namespace
}  // namespace glimmora::templates::wemba
