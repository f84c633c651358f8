// What a phone host hands and asks for through the host API reaches the runtime's services: the
// camera frame's pixels go on to the host's OnUpdateStream as RGBA or as YUV planes, the render view
// has its size from the first frame on, and preloading the materials finds every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "platform/host/recording_dovrapp.h"
#include "testing/gpu_device.h"

namespace glimmora {
namespace {

// Both sides are even, so the chroma planes are a whole 3 x 2, and they differ, so a swap of width
// and height shows.
constexpr int kWidth = 6, kHeight = 4;

class HostInput : public ::testing::Test {
 protected:
  // Called by each test rather than from SetUp, so that a test needing a GPU can skip before a
  // runtime is made.
  void Start() {
    effects = std::make_unique<Glimmora>(HostOptions{.platform = HostPlatform::Android,
                                                     .bridge = bridge,
                                                     .graphics = Graphics::Headless,
                                                     .width = kWidth,
                                                     .height = kHeight,
                                                     .waitForLoads = true,
                                                     .log = [this](LogLevel level, std::string_view text) {
                                                       // The lock lets messages arrive from a thread other
                                                       // than the test's; Errors and Logged take the same
                                                       // one.
                                                       std::lock_guard lock(mutex);
                                                       lines.push_back({level, std::string(text)});
                                                     }});
    ASSERT_TRUE(effects->Initialize());
  }
  // The log callback uses mutex and lines, which are declared after effects and would be destroyed
  // before it. Ending the runtime here keeps its last messages from reaching dead members.
  void TearDown() override { effects.reset(); }

  std::vector<std::string> Errors() {
    std::lock_guard lock(mutex);
    std::vector<std::string> errors;
    for (const auto& [level, text] : lines)
      if (level == LogLevel::Error) errors.push_back(text);
    return errors;
  }
  // Searches messages of every level since the runtime was made, including those from start-up.
  bool Logged(const std::string& part) {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& line) { return line.second.find(part) != std::string::npos; });
  }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  std::unique_ptr<Glimmora> effects;
  std::mutex mutex;
  std::vector<std::pair<LogLevel, std::string>> lines;
};

TEST_F(HostInput, TheCameraStreamCarriesTheFramesPixelsAsRgbaOrAsYuvPlanes) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "camera frames handed as pixels");
  Start();
  // RGBA: every pixel different, so a shifted or flipped copy shows.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  // Steps of 7 modulo 256 do not repeat within these 96 bytes, because 7 is odd: byte 36 is 255
  // and byte 37 wraps to 6.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + 3);
  ASSERT_TRUE(effects->SetCameraFrame({.format = CameraFrame::Format::RGBA,
                                       .width = kWidth,
                                       .height = kHeight,
                                       .planes = {{rgba.data(), 0}}}));
  ASSERT_FALSE(bridge->ai.streams.empty());
  tamrixcore::PixelStreamPtr stream = bridge->ai.streams.back();
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->size, maths::vector2(kWidth, kHeight));
  EXPECT_EQ(stream->format, tamrixcore::PF_R8G8B8A8);
  // Equality of the whole vector also fixes the layout: rows packed without padding, in the order
  // they were handed.
  EXPECT_EQ(stream->pixels, rgba);

  // YUV: I420 as it came, NV12 and NV21 with their chroma pairs split into the U and V planes.
  const int cw = kWidth / 2, ch = kHeight / 2;
  std::vector<std::uint8_t> luma(static_cast<std::size_t>(kWidth) * kHeight), u(cw * ch), v(cw * ch);
  // The planes hold separate ranges, 16 to 39 for luma, 100 to 105 for U and 200 to 205 for V, so
  // a byte in the wrong plane is recognised at once.
  for (std::size_t i = 0; i < luma.size(); ++i) luma[i] = static_cast<std::uint8_t>(16 + i);
  for (std::size_t i = 0; i < u.size(); ++i) {
    u[i] = static_cast<std::uint8_t>(100 + i);
    v[i] = static_cast<std::uint8_t>(200 + i);
  }
  // Y, then U, then V, without gaps: 24 + 6 + 6 = 36 bytes. The three formats must all produce
  // this same result.
  std::vector<std::uint8_t> expected = luma;
  expected.insert(expected.end(), u.begin(), u.end());
  expected.insert(expected.end(), v.begin(), v.end());
  std::vector<std::uint8_t> uv, vu;
  for (std::size_t i = 0; i < u.size(); ++i) {
    // NV12 starts 100, 200 and NV21 starts 200, 100; treating one as the other would swap U and V.
    uv.insert(uv.end(), {u[i], v[i]});
    vu.insert(vu.end(), {v[i], u[i]});
  }
  struct Case {
    const char* name;
    CameraFrame frame;
  };
  // The frames only point into the vectors above, which must stay alive and unresized until the
  // loop ends.
  const Case cases[] = {
      {"I420",
       {.format = CameraFrame::Format::I420,
        .width = kWidth,
        .height = kHeight,
        .planes = {{luma.data(), 0}, {u.data(), 0}, {v.data(), 0}}}},
      {"NV12",
       {.format = CameraFrame::Format::NV12,
        .width = kWidth,
        .height = kHeight,
        .planes = {{luma.data(), 0}, {uv.data(), 0}}}},
      {"NV21",
       {.format = CameraFrame::Format::NV21,
        .width = kWidth,
        .height = kHeight,
        .planes = {{luma.data(), 0}, {vu.data(), 0}}}},
  };
  for (const Case& c : cases) {
    const std::size_t before = bridge->ai.streams.size();
    ASSERT_TRUE(effects->SetCameraFrame(c.frame)) << c.name;
    // Exactly one more stream per frame; without this count, back() could be the previous case's
    // stream, which has the same content.
    ASSERT_EQ(bridge->ai.streams.size(), before + 1) << c.name;
    stream = bridge->ai.streams.back();
    ASSERT_TRUE(stream) << c.name;
    EXPECT_EQ(stream->format, tamrixcore::PF_YUV420P) << c.name;
    EXPECT_EQ(stream->size, maths::vector2(kWidth, kHeight)) << c.name;
    EXPECT_EQ(stream->pixels, expected) << c.name;
  }
  // The message after the check is evaluated only on failure, when there is a first error to show.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(HostInput, TheRenderViewHasItsSizeFromStartUpOn) {
  Start();
  for (int i = 0; i < 3; ++i) effects->Frame();
  EXPECT_FALSE(Logged("has no size"));
  EXPECT_FALSE(Logged("0.000000 x 0.000000"));
}

TEST_F(HostInput, PreloadingTheMaterialsFindsAndBuildsEveryOne) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the preloaded materials");
  Start();
  // The entry exists but answers with no values, so success can only be judged from the log, which
  // is read after Settle.
  EXPECT_EQ(effects->Call("PreloadingMaterial"), EntryValues{});
  effects->Settle();
  EXPECT_TRUE(Logged("preloading materials"));
  const std::vector<std::string> errors = Errors();
  EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
}

}  // namespace
}  // namespace glimmora
