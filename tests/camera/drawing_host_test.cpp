// The host API draws: a Glimmora on a GL context (its own, or the host's given by its EGL handles)
// updates and draws into the host's frame buffer each frame, takes camera frames as pixels (RGBA and
// YUV, turned into colour by BT.601) and recorded detection sources, hands its log lines to the host
// and gives the pixels back.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "host_view.h"
#include "platform/gpu/image.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora {
namespace {

using View = testing::HostView;

// BT.601 full range, as the formula gives it (not as the converter computes it).
std::array<int, 3> Bt601(int y, int u, int v) {
  auto clamp = [](double c) { return std::clamp(static_cast<int>(std::lround(c)), 0, 255); };
  return {clamp(y + 1.402 * (v - 128)), clamp(y - 0.344136 * (u - 128) - 0.714136 * (v - 128)),
          clamp(y + 1.772 * (u - 128))};
}

// The colour at the centre of the pixels.
std::array<int, 3> Centre(const Pixels& pixels) {
  const std::uint8_t* p =
      &pixels.rgba[(static_cast<std::size_t>(pixels.height / 2) * pixels.width + pixels.width / 2) * 4];
  return {p[0], p[1], p[2]};
}

void ExpectNear(const std::array<int, 3>& seen, const std::array<int, 3>& expected, int tolerance,
                const std::string& what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], expected[c], tolerance) << what << " channel " << c;
}

// A phone host hands camera frames as pixels; the camera picture is what the Input layer draws.
class CameraPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the camera picture");
    effects = std::make_unique<Glimmora>(HostOptions{.platform = HostPlatform::Android,
                                                     .graphics = Graphics::Headless,
                                                     .width = kWidth,
                                                     .height = kHeight,
                                                     .waitForLoads = true,
                                                     .log = [](LogLevel, std::string_view) {}});
    ASSERT_TRUE(effects->Draws());
    view = std::make_unique<View>(kWidth, kHeight);
    ASSERT_TRUE(effects->Initialize());
    ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
  }
  void TearDown() override {
    view.reset();
    effects.reset();
  }
  // Two frames of the camera frame: the first binds it, the second shows it.
  std::optional<Pixels> Show(const CameraFrame& frame) {
    for (int i = 0; i < 2; ++i) {
      if (!effects->SetCameraFrame(frame)) return std::nullopt;
      effects->Frame();
    }
    return effects->ReadPixels();
  }
  static constexpr int kWidth = 36, kHeight = 64;
  std::unique_ptr<Glimmora> effects;
  std::unique_ptr<View> view;
};

TEST_F(CameraPixels, RgbaAndYuvFramesShowTheirColours) {
  struct Case {
    const char* name;
    CameraFrame::Format format;
    int y, u, v;
  };
  const Case cases[] = {{"I420", CameraFrame::Format::I420, 150, 90, 200},
                        {"NV12", CameraFrame::Format::NV12, 80, 170, 60},
                        {"NV21", CameraFrame::Format::NV21, 200, 110, 150}};
  const int w = kWidth, h = kHeight, cw = (w + 1) / 2, ch = (h + 1) / 2;
  for (const Case& c : cases) {
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(w) * h, static_cast<std::uint8_t>(c.y));
    std::vector<std::uint8_t> first(static_cast<std::size_t>(cw) * ch), second(first.size());
    std::vector<std::uint8_t> pairs(static_cast<std::size_t>(cw) * 2 * ch);
    std::fill(first.begin(), first.end(), static_cast<std::uint8_t>(c.u));
    std::fill(second.begin(), second.end(), static_cast<std::uint8_t>(c.v));
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
      const bool uFirst = c.format == CameraFrame::Format::NV12;
      pairs[i] = static_cast<std::uint8_t>(uFirst ? c.u : c.v);
      pairs[i + 1] = static_cast<std::uint8_t>(uFirst ? c.v : c.u);
    }
    CameraFrame frame{.format = c.format, .width = w, .height = h, .planes = {}};
    if (c.format == CameraFrame::Format::I420)
      frame.planes = {{luma.data(), 0}, {first.data(), 0}, {second.data(), 0}};
    else
      frame.planes = {{luma.data(), 0}, {pairs.data(), 0}};
    const std::optional<Pixels> shown = Show(frame);
    ASSERT_TRUE(shown) << c.name;
    ExpectNear(Centre(*shown), Bt601(c.y, c.u, c.v), 3, c.name);
  }
  // RGBA with a stride wider than its rows.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w + 3) * 4 * h, 0);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * (w + 3) + x) * 4];
      p[0] = 20, p[1] = 180, p[2] = 90, p[3] = 255;
    }
  const std::optional<Pixels> shown = Show(
      {.format = CameraFrame::Format::RGBA, .width = w, .height = h, .planes = {{rgba.data(), (w + 3) * 4}}});
  ASSERT_TRUE(shown);
  ExpectNear(Centre(*shown), {20, 180, 90}, 2, "RGBA");
}

TEST_F(CameraPixels, FramesThatDoNotFitTheirFormatAreRefused) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kWidth) * kHeight * 4, 100);
  EXPECT_FALSE(effects->SetCameraFrame({.format = CameraFrame::Format::I420,
                                        .width = kWidth,
                                        .height = kHeight,
                                        .planes = {{bytes.data(), 0}}}))
      << "one plane where three are needed";
  EXPECT_FALSE(effects->SetCameraFrame(
      {.format = CameraFrame::Format::RGBA, .width = 0, .height = kHeight, .planes = {{bytes.data(), 0}}}));
  EXPECT_FALSE(effects->SetCameraFrame({.format = CameraFrame::Format::RGBA,
                                        .width = kWidth,
                                        .height = kHeight,
                                        .planes = {{bytes.data(), kWidth}}}))
      << "a stride shorter than the row";
  EXPECT_FALSE(effects->SetCameraFrame({.format = CameraFrame::Format::NV21,
                                        .width = kWidth,
                                        .height = kHeight,
                                        .planes = {{bytes.data(), 0}, {nullptr, 0}}}));
}

// A desktop host plays a recording; the frames come out as they went in, and the log goes to the host.
TEST(DrawingHost, ARecordingPlaysThroughTheRuntimesOwnContextAndTheLogGoesToTheHost) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the recording");
  testing::TempDir dir;
  const gpu::Image frame = testing::Solid(24, 40, 210, 70, 30);
  std::filesystem::create_directories(dir.path() / "frames");
  ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", frame));
  std::mutex mutex;
  std::vector<std::string> lines;
  Glimmora effects({.graphics = Graphics::Headless,
                    .width = 24,
                    .height = 40,
                    .waitForLoads = true,
                    .detection = DesktopDetection::Recorded,
                    .recording = {.frames = dir / "frames", .points = ""},
                    .log = [&](LogLevel, std::string_view text) {
                      std::lock_guard lock(mutex);
                      lines.emplace_back(text);
                    }});
  ASSERT_TRUE(effects.Draws());
  View view(24, 40);
  ASSERT_TRUE(effects.Initialize());
  EXPECT_EQ(effects.ServingDetection(), DesktopDetection::Recorded);
  EXPECT_FALSE(effects.ReadPixels()) << "no render target is attached yet";
  effects.AttachRenderTarget(view.framebuffer, view.texture);
  effects.Settle();
  effects.Frame();
  effects.Frame();
  const std::optional<Pixels> pixels = effects.ReadPixels();
  ASSERT_TRUE(pixels);
  ASSERT_EQ(pixels->width, 24);
  ExpectNear(Centre(*pixels), {210, 70, 30}, 2, "the recorded frame");
  std::lock_guard lock(mutex);
  EXPECT_TRUE(
      std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l == "initialize done"; }));
}

// A host whose context is not current on the calling thread hands its EGL handles: the runtime draws
// there and gives the host's own current context back after every call.
TEST(DrawingHost, TheHostsContextByItsHandlesIsMadeCurrentForEachCallAndPutBack) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the host's context");
  testing::SharedDevice();  // the tests' own context is current: the host's "other" context
  const EGLContext before = eglGetCurrentContext();
  EGLDisplay display = eglGetCurrentDisplay();
  ASSERT_NE(before, EGL_NO_CONTEXT);
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext host = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  ASSERT_NE(host, EGL_NO_CONTEXT);
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, host));
  auto view = std::make_unique<View>(16, 16);  // the host's view, in its context
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, before));
  {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "frames");
    ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", testing::Solid(16, 16, 40, 90, 230)));
    EglHandles handles{.display = display, .surface = nullptr, .context = host};
    Glimmora effects({.egl = handles,
                      .width = 16,
                      .height = 16,
                      .waitForLoads = true,
                      .detection = DesktopDetection::Recorded,
                      .recording = {.frames = dir / "frames", .points = ""},
                      .log = [](LogLevel, std::string_view) {}});
    EXPECT_EQ(eglGetCurrentContext(), before) << "the creation gives the host's current context back";
    ASSERT_TRUE(effects.Draws());
    ASSERT_TRUE(effects.Initialize());
    effects.AttachRenderTarget(view->framebuffer, view->texture);
    effects.Settle();
    effects.Frame();
    effects.Frame();
    EXPECT_EQ(eglGetCurrentContext(), before);
    const std::optional<Pixels> pixels = effects.ReadPixels();
    ASSERT_TRUE(pixels);
    ExpectNear(Centre(*pixels), {40, 90, 230}, 2, "drawn in the host's context");
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, host));
    view.reset();
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, before));
  }
  eglDestroyContext(display, host);
  testing::SharedDevice();
}

// Without a context there is nothing to draw with: said once in the log, and the host's calls still
// answer.
TEST(DrawingHost, WithoutAContextTheRuntimeSaysSoAndDrawsNothing) {
  std::vector<std::string> errors;
  std::mutex mutex;
  eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  Glimmora effects({.log = [&](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex);
    if (level == LogLevel::Error) errors.emplace_back(text);
  }});
  EXPECT_FALSE(effects.Draws());
  EXPECT_TRUE(effects.Initialize());
  effects.Frame();
  EXPECT_FALSE(effects.ReadPixels());
  EXPECT_FALSE(
      effects.SetCameraFrame({.format = CameraFrame::Format::RGBA, .width = 1, .height = 1, .planes = {}}));
  std::lock_guard lock(mutex);
  EXPECT_EQ(std::count(errors.begin(), errors.end(),
                       "GPU device: embedding needs a current OpenGL ES context on this thread"),
            1);
}

}  // namespace
}  // namespace glimmora

namespace glimmora {
namespace {

// The gesture page through the host API: on Android it draws into the host's target, its camera's
// clear colour; the camera page's entries are not there.
TEST(GesturePage, OnAndroidItDrawsIntoTheHostsTargetAndHasNoCameraEntries) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the gesture page");
  std::vector<std::string> errors;
  std::mutex mutex;
  Glimmora page({.platform = HostPlatform::Android,
                 .page = Page::Gesture,
                 .graphics = Graphics::Headless,
                 .width = 16,
                 .height = 16,
                 .log = [&](LogLevel level, std::string_view text) {
                   std::lock_guard lock(mutex);
                   if (level == LogLevel::Error) errors.emplace_back(text);
                 }});
  ASSERT_TRUE(page.Draws());
  testing::HostView view(16, 16);
  EXPECT_TRUE(page.AttachRenderTarget(view.framebuffer, view.texture));
  ASSERT_TRUE(page.Initialize());
  page.Frame();
  page.OnTouch(Glimmora::Touch::Press, 8, 8);
  page.Frame();
  const std::optional<Pixels> pixels = page.ReadPixels();
  ASSERT_TRUE(pixels);
  ExpectNear(Centre(*pixels), {0, 255, 255}, 1, "the gesture page's clear colour");
  EXPECT_FALSE(page.HasEntry("GlimmoraLoadResource"));
  EXPECT_EQ(page.Call("GetTriggerFlags"), std::nullopt);
  EXPECT_FALSE(page.LoadPackage("x/config.json"));
  std::lock_guard lock(mutex);
  EXPECT_NE(
      std::find(errors.begin(), errors.end(), "the gesture page has no host entry GlimmoraLoadResource"),
      errors.end())
      << "LoadPackage is refused by name";
  EXPECT_TRUE(page.Exit());
}

}  // namespace
}  // namespace glimmora
