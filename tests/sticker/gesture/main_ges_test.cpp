// The gesture entry: start-up with and without its tree, where its camera draws on each platform,
// the frame-rate log, touches as gesture points, the service callbacks and the end.
#include "sticker/gesture/main_ges.h"

#include <gtest/gtest.h>

#include <string>

#include "core/global_flags.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/host_gl.h"
#include "testing/image_compare.h"
#include "testing/temp_dir.h"
#include "value/function.h"

namespace glimmora::sticker::gesture {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;

// Drives an entry with a clock and hooks of the test's own. The clock value and the counters are
// declared before the entry, so they exist before it is built and until after it is destroyed.
class MainGesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::emptyimage::Initialize(runtime::Current());
    entry.SetAgent(value::Value("main"));
    // The order of the hooks matters: the first two are counted as a pair, on and off, and the
    // third counts the end of the application.
    entry.SetHooks({[this] { ++on; }, [this] { ++off; }, [this] { ++aborted; }});
  }
  static tamrixcore::Framework& framework() {
    return runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  }
  // The clock moves before the update, so that update sees the given seconds as its own step.
  void Step(double seconds) {
    now += seconds;
    entry.Update();
  }

  double now = 10;
  int on = 0, off = 0, aborted = 0;
  main_ges entry{runtime::Current(), [this] { return now; }};
};

TEST_F(MainGesTest, InitializeRegistersTheFrameAndTouchCallbacksAndLoadsTheTree) {
  corelib::LogCapture log;
  EXPECT_TRUE(entry.Initialize(0, 0));
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_FALSE(log.Contains("platform android"));
  EXPECT_FALSE(entry.rendertarget);  // a desktop build draws where the engine draws
  EXPECT_NE(entry.gestureanimation->behaviortree->root(), nullptr);
  EXPECT_TRUE(entry.maincamera);
  // Exactly one callback of each kind: a second registration would run the update or the touch
  // twice.
  EXPECT_EQ(framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(framework().CallbackCount(Kind::Touch), 1u);
  // The on and off hooks must balance, so whatever the first one begins is ended before Initialize
  // returns.
  EXPECT_EQ(on, 1);
  EXPECT_EQ(off, 1);
}

TEST_F(MainGesTest, OnAndroidTheCameraDrawsIntoTheHostsFrameBufferAndTexture) {
  // Set before Initialize, because the target and its texture take their size from the resolution.
  ASSERT_TRUE(framework().SetResolution({24, 16}));
  // The platform is chosen inside Initialize, so the flag must be set before that call.
  core::SetFlag(kAndroidFlag, value::Bool(true));
  corelib::LogCapture log;
  // 7 and 9 are mere numbers here, with no GL objects behind them: the first must come back as the
  // frame buffer and the second as the texture, which shows that the two are not swapped.
  ASSERT_TRUE(entry.Initialize(7, 9));
  EXPECT_TRUE(log.Contains("platform android, fbo:7"));
  ASSERT_TRUE(entry.rendertarget);
  const tamrixcore::RenderTargetEntity& target = *entry.rendertarget;
  EXPECT_EQ(target.GetHostFramebuffer(), 7u);
  EXPECT_EQ(target.GetSwapTag(), tamrixcore::ST_SWAP_D);
  EXPECT_EQ(target.GetRenderTargetType(), tamrixcore::RT_RENDER_TARGET_2D);
  EXPECT_EQ(target.GetSize(), maths::vector2(24, 16));
  ASSERT_TRUE(entry.rendertexture);
  EXPECT_EQ(target.GetAttachment(tamrixcore::TA_COLOR_0), entry.rendertexture);
  EXPECT_EQ(entry.rendertexture->GetHostID(), 9u);
  EXPECT_EQ(entry.rendertexture->GetSize(), maths::vector2(24, 16));
}

// Each platform on real pixels: the host's frame buffer and the engine's output start magenta, one
// frame is drawn, and the camera's clear colour shows in the one it draws into.
TEST_F(MainGesTest, TheCameraClearsTheHostsFrameBufferOnlyOnAndroid) {
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the entry's drawing is");
  // Installed for this test only, and uninstalled at its end after the host's objects are gone.
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  ASSERT_TRUE(framework().SetResolution({16, 16}));
  const auto host = ::glimmora::testing::BindHostFrameBuffer(16, 16);
  // A view of the host's frame buffer through the device, which lets the test fill it and read it
  // back like any other target.
  const gpu::RenderTargetHandle hostView = device->WrapHostFramebuffer(host.framebuffer, 16, 16);
  struct Case {
    bool android;
    const char* hostPixel;
    const char* outputPixel;
  };
  constexpr const char* kCyan = "(0, 255, 255, 255)";
  constexpr const char* kMagenta = "(255, 0, 255, 255)";
  // Cyan marks the target the camera cleared and magenta the one left alone, so each round checks
  // both that the right target is drawn and that the other is untouched.
  for (const Case c : {Case{false, kMagenta, kCyan}, Case{true, kCyan, kMagenta}}) {
    SCOPED_TRACE(c.android ? "android" : "desktop");
    // The flag is written in both rounds, with an absent value for desktop, so neither round
    // depends on what was set before.
    core::SetFlag(kAndroidFlag, c.android ? value::Bool(true) : value::Value());
    // Each round builds its own entry, because the platform is read once at Initialize.
    main_ges shown(runtime::Current(), [this] { return now; });
    shown.SetAgent(value::Value("main"));
    ASSERT_TRUE(shown.Initialize(host.framebuffer, host.color));
    framework().Draw();  // the output takes the resolution
    ::glimmora::testing::Fill(*device, hostView, {1, 0, 1, 1});
    ::glimmora::testing::Fill(*device, device->GetOutputTarget(), {1, 0, 1, 1});
    // This is the frame that is judged. The magenta fills have to come after the first Draw and
    // before this one, or the earlier frame's colours would be read instead.
    framework().Draw();
    const auto pixel = [&](gpu::RenderTargetHandle handle) {
      // A failed read gives a text that equals neither colour, so it fails the comparison with a
      // clear message.
      const std::optional<gpu::Image> image = device->ReadPixels(handle);
      return image ? ::glimmora::testing::PixelText(*image, 1, 1) : std::string("no image");
    };
    EXPECT_EQ(pixel(hostView), c.hostPixel);
    EXPECT_EQ(pixel(device->GetOutputTarget()), c.outputPixel);
    // Destroyed before the round ends, so the desktop camera is gone when the android round draws.
    shown.maincamera->Destroy();
  }
  // The view goes before the frame buffer it wraps, and the device's context is made current
  // before the host's own objects are deleted.
  device->DestroyRenderTarget(hostView);
  device->MakeCurrent();
  ::glimmora::testing::DeleteHostFrameBuffer(host);
  gpu_engine::GpuRenderDevice::Uninstall();
}

TEST_F(MainGesTest, AMissingTreeStillInitializesAndLogsWhy) {
  glimmora::testing::TempDir empty;
  // An empty folder as the root makes the tree file absent; it has to be in place before
  // Initialize loads the tree.
  runtime::Current().Get<corelib::IFileSystem>().SetRoot("docs:", empty.path().string());
  corelib::LogCapture log;
  // A failed load is logged but does not fail the start, so the entry runs on with an empty tree.
  EXPECT_TRUE(entry.Initialize(0, 0));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "GestureAnimation: main config docs:bodyeffect/testbehavior.json is not exist"));
  EXPECT_EQ(entry.gestureanimation->behaviortree->root(), nullptr);
  Step(0.5);  // ticks nothing
  EXPECT_FALSE(entry.gestureanimation->sequenceAnimation->imagereader);
}

TEST_F(MainGesTest, TheRateIsLoggedOnceMoreThanFiveSecondsAreSummed) {
  ASSERT_TRUE(entry.Initialize(0, 0));
  corelib::LogCapture log;
  Step(2);
  Step(2);
  EXPECT_EQ(log.Count("FPS "), 0u);
  // The sum is now 6 seconds over 3 updates, and 3 / 6 gives the 0.5 that is logged. At 4 seconds
  // nothing was due. Both counters then start again from zero.
  Step(2);
  EXPECT_EQ(log.Count("FPS 0.5"), 1u);
  EXPECT_EQ(entry.fps, 0);
  EXPECT_DOUBLE_EQ(entry.cumtime, 0);
  Step(2.5);
  Step(2.5);  // exactly five seconds
  // 2.5 + 2.5 is not more than 5, so the count is still one; the next second brings the sum to 6
  // and the second line.
  EXPECT_EQ(log.Count("FPS "), 1u);
  Step(1);
  EXPECT_EQ(log.Count("FPS "), 2u);
}

TEST_F(MainGesTest, TheFirstTouchPointIsTheGestureUntilTheNextTouch) {
  ASSERT_TRUE(entry.Initialize(0, 0));
  const GestureAction& gestures = *entry.gestureanimation->gestureaction;
  tamrixcore::TouchInfo touch;
  // The first point is a release on the left and the second a press on the right. The left one
  // wins, so neither the kind of touch nor its id decides, only the order.
  touch.AddPoint(tamrixcore::TouchInfo::TT_RELEASE, 4, {-0.5f, 0.5f});
  touch.AddPoint(tamrixcore::TouchInfo::TT_PRESS, 5, {0.5f, 0.5f});
  entry.OnTouch(touch);
  // Updates do not use the point up: the same hand is seen in each of them without a new touch.
  for (int i = 0; i < 3; ++i) {
    Step(0.1);
    EXPECT_TRUE(gestures.isAction("Left_hand_up"));
  }
  EXPECT_TRUE(entry.gestureanimation->sequenceAnimation->imagereader);  // the tree started playing
  tamrixcore::TouchInfo next;
  next.AddPoint(tamrixcore::TouchInfo::TT_MOVE, 5, {0.5f, 0.5f});
  entry.OnTouch(next);
  EXPECT_FALSE(gestures.isAction("Left_hand_up"));
  EXPECT_TRUE(gestures.isAction("right_hand_up"));
  entry.OnTouch(tamrixcore::TouchInfo{});  // no point: the gesture stays
  EXPECT_TRUE(gestures.isAction("right_hand_up"));
}

TEST_F(MainGesTest, ServiceCallbacksAreNumberedFromOneAndCalledWithTheirArguments) {
  ASSERT_TRUE(entry.Initialize(0, 0));
  // Doubling shows that the argument's value arrives, and the other function's count of arguments
  // shows that all of them do.
  const main_ges::Registration first = entry.RegisterCallback(value::MakeFunction(
      "twice", [](const value::Values& args) { return value::Values{value::Num(2 * *args[0].asNumber())}; }));
  const main_ges::Registration second =
      entry.RegisterCallback(value::MakeFunction("count", [](const value::Values& args) {
        return value::Values{value::Int(static_cast<std::int64_t>(args.size()))};
      }));
  // The index handed out here is the one CallbackFunction takes, and it starts at 1.
  EXPECT_EQ(first.index, 1);
  EXPECT_EQ(second.index, 2);
  EXPECT_EQ(*first.agent.asString(), "main");
  EXPECT_EQ(entry.CallbackFunction(1, {value::Num(21)})[0].asNumber(), 42.0);
  EXPECT_EQ(entry.CallbackFunction(2, {value::Num(1), value::Num(2)})[0].asInteger(), 2);
  corelib::LogCapture log;
  // An index nobody registered gives an empty list and an error in the log, so a caller must check
  // the list before reading its first value.
  EXPECT_TRUE(entry.CallbackFunction(3, {}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "index 3"));
  // On and off stay balanced after the calls too, the failed one included.
  EXPECT_EQ(on, off);
}

TEST_F(MainGesTest, AbortRemovesTheFrameCallbackAndEndsTheApplication) {
  ASSERT_TRUE(entry.Initialize(0, 0));
  entry.SetFaces(value::Value("faces"));
  entry.Abort();
  // Initialize had registered one frame callback, so zero shows that Abort took it away and the
  // framework no longer updates this entry.
  EXPECT_EQ(framework().CallbackCount(Kind::SyncUpdate), 0u);
  EXPECT_EQ(aborted, 1);
}

}  // namespace
}  // namespace glimmora::sticker::gesture
