// The camera and sub-window test page: what loading it sets, the camera texture redirected to the
// empty texture, the clamped step reaching the sticker scene while the test scene takes a fixed step,
// the registry, the sub-window test's 400th and 401st calls, Exit with and without a window, loads
// and unloads that change nothing, and the camera operations reaching the camera system.
#include "pages/tests/main_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "feature/page_entry.h"
#include "feature/script_garbage.h"
#include "pages/cam/camera_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::pages::tests {
namespace {

using corelib::LogLevel;
using value::Value;

// The example package used wherever a load must succeed. Its scene is listed by the loader as
// "Sticker", the name StickerTime looks up.
const std::string kSticker = std::string(GLIMMORA_EXAMPLES_DIR) + "/scenesticker/config.json";

// False for a missing operation and for an empty answer as well as for a false value, so one check
// covers all three. Values after the first are ignored.
bool First(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() && answer->front().truthy();
}

// Puts the page between two controlled ends: a recording bridge that notes the window requests the
// page sends to the host, and a clock that moves only when a test changes now. Operations are
// called by name through the entry; their effects are then read from the page's fields, the
// engine, the scene loader and the bridge's record.
class MainTestPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before any page is made, so that every window request of the page lands in this
    // record.
    runtime.Get<host::BridgeModule>().Register(bridge);
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }
  void Make() {
    entry = runtime.Get<feature::PageEntries>().Make(kMainTestShort, runtime);
    ASSERT_NE(entry, nullptr);
    entry->SetAgent(Value(entry->Object()));
  }
  void MakeAndInitialize() {
    Make();
    ASSERT_TRUE(First(entry->CallEntry("Initialize")));
  }
  // Unchecked, and valid only for an entry made by Make, which asks for kMainTestShort.
  MainTest& Page() { return static_cast<MainTest&>(*entry); }
  tamrixcore::Engine& Engine() { return runtime.Get<tamrixcore::Engine>(); }
  // Compares pointers in the engine's list. A lookup by name through GetOrCreateScene would bring
  // a deleted scene back.
  bool SceneLives(const tamrixcore::ScenePtr& scene) {
    const std::vector<tamrixcore::ScenePtr>& all = Engine().GetSceneManager().GetAllScenes();
    return std::find(all.begin(), all.end(), scene) != all.end();
  }
  // Gives -1 when the loader lists no "Sticker" or the entry has no native scene. Running times
  // start at 0 and grow, so a negative value cannot be mistaken for one.
  double StickerTime() {
    const auto& scenes = runtime.Get<scenefx::SceneLoader>().sceneList();
    const auto found = scenes.find("Sticker");
    return found == scenes.end() || !found->second->nativeScene()
               ? -1
               : found->second->nativeScene()->RunningTime();
  }

  runtime::Runtime& runtime = runtime::Current();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  double now = 128;  // steps of whole binary fractions stay exact
  // The last member and so the first destroyed, while the bridge and the clock's now are still
  // there.
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(MainTestPage, LoadingSetsTheDefaultSceneAndTheGlobalsAndOffersNoHostInput) {
  // A different name beforehand, so that finding "test" afterwards proves that loading set it.
  render::SetDefaultSceneName("elsewhere");
  Make();
  EXPECT_EQ(render::DefaultSceneName(), "test");
  EXPECT_TRUE(entry->Global("_NeedPause").asFunction());
  // Both globals hold the page's own object rather than a copy: the tables are compared by
  // identity with entry->Object().
  EXPECT_EQ(entry->Global("g_callbackhandle").asTable(), entry->Object());
  EXPECT_EQ(entry->Global("gMain").asTable(), entry->Object());
  for (const char* name : {"Exec", "OnResizeView", "OnTouch", "OnKeyboard", "AttachRenderTarget"})
    EXPECT_FALSE(entry->HasEntry(name)) << name;
  for (const char* name : {"Initialize", "SyncUpdate", "Update", "GlimmoraLoadResource",
                           "GlimmoraUnloadResource", "Exit", "RegisterCallback", "CallbackFunction",
                           "_SetupSubViewAndScene", "CreateCR", "Timespan", "linkEmptyTexture"})
    EXPECT_TRUE(entry->HasEntry(name)) << name;
}

TEST_F(MainTestPage, InitializeDrawsTheEmptyRedirectTextureOnTheInputLayerBeforeAnyCameraFrame) {
  corelib::LogCapture log;
  MakeAndInitialize();
  MainTest& page = Page();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[test::initialize]"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[test::initialize] done"));
  ASSERT_TRUE(page.mainCamera && page.mCamTexEntity && page.mRedirectEntity && page.node);
  EXPECT_EQ(page.mainCamera->GetCameraNode()->GetName(), "MainCamera");
  EXPECT_EQ(page.mainCamera->GetNode()->GetClearColor(), (maths::Color{0, 0, 1, 1}));
  EXPECT_EQ(page.testScene, render::GetOrCreateScene(runtime::Current(), "test"));

  // The quad's texture is the one by the camera's name, and the name shows the redirect texture,
  // which nothing fills: no description, no resource.
  EXPECT_EQ(page.mCamTexEntity->GetReferenceName(), "DEVICE_CAPTURE");
  // Reads the parameter by its slot name and expects the very entity the page keeps, so the quad
  // follows whatever the name DEVICE_CAPTURE is bound to.
  EXPECT_EQ(page.node->render->GetParameter(render::UniformSlot("TEXTURE_DIFFUSE")).asHandle(),
            page.mCamTexEntity);
  EXPECT_EQ(Engine().GetResourceSystem().BoundTexture("DEVICE_CAPTURE"), page.mRedirectEntity);
  EXPECT_TRUE(page.mRedirectEntity->Metadata().empty());
  // With neither description nor resource, the redirect texture has nothing to show; the page must
  // still initialize in this state, as no camera frame has arrived.
  EXPECT_FALSE(page.mRedirectEntity->isReady());

  const render::RenderQueue& queue = runtime.Get<render::RenderQueue>();
  EXPECT_EQ(queue.IsActive("Input"), true);
  EXPECT_EQ(queue.IsActive("Output"), true);
  // The sticker layer is off as long as no sticker has been loaded.
  EXPECT_EQ(queue.IsActive("Sticker"), false);
  const render::LayerRecord& input = queue.GetLayer(render::RenderLayer::Input);
  ASSERT_FALSE(input.nodes.empty());
  // The node carries the sequence of the Input layer's camera, which is how its place in that
  // layer is recognised.
  EXPECT_EQ(page.node->GetSequence(), queue.GetCamera("Input")->GetSequence()) << "filed in Input";
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u);
}

TEST_F(MainTestPage, AClampedStepReachesTheStickerWhileTheTestSceneTakesAFixedStep) {
  MakeAndInitialize();
  ASSERT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(kSticker)})));
  ASSERT_TRUE(Page().stickerLoaded);
  // Both starting times are read after the load and used as the base of the sums, so the test does
  // not depend on what Initialize or the load already added.
  const double sticker = StickerTime();
  const double scene = Page().testScene->RunningTime();
  ASSERT_GE(sticker, 0);

  struct Case {
    double step, sticker;
  };
  double stickerSum = sticker, sceneSum = scene;
  // A step that is too long is replaced by 0.03, not cut to a maximum: 0.0625 passes unchanged
  // although it is greater than 0.03, while 0.125 and 0.5 both become 0.03. The limit lies
  // somewhere between 0.0625 and 0.125.
  for (const Case& c : {Case{0.5, 0.03}, Case{0.0625, 0.0625}, Case{0.125, 0.03}}) {
    // Time moves before the frame, since SyncUpdate measures the step from the clock's last
    // reading.
    now += c.step;
    Engine().GetFramework().Frame(0);  // SyncUpdate, as the engine calls it
    stickerSum += c.sticker;
    // The test scene gets the same amount in all three cases, whatever the clock did.
    sceneSum += MainTest::kSceneStep;
    EXPECT_NEAR(StickerTime(), stickerSum, 1e-9) << "step " << c.step;
    EXPECT_NEAR(Page().testScene->RunningTime(), sceneSum, 1e-9) << "step " << c.step;
  }
  // Update repeats the frame work with the step kept (the last was 0.125 s: 0.03).
  entry->CallEntry("Update");
  // The clock has not moved since the last frame. A fresh measurement would give 0, so the added
  // 0.03 shows that Update uses the stored step.
  EXPECT_NEAR(StickerTime(), stickerSum + 0.03, 1e-9);
  EXPECT_NEAR(Page().testScene->RunningTime(), sceneSum + MainTest::kSceneStep, 1e-9);
}

TEST_F(MainTestPage, ALoadOfAMissingFileAnswersFalseSilentlyAndTheStickerStays) {
  MakeAndInitialize();
  // Counted after Initialize and compared as a difference, because making the page may already
  // have caused collections.
  const int collections = runtime.Get<feature::ScriptGarbage>().Collections();
  ASSERT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(kSticker)})));
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().Collections(), collections + 1) << "a full collection";
  // Starts after the successful load, so that only the failing one could write to it.
  corelib::LogCapture log;
  const std::optional<value::Values> answer =
      entry->CallEntry("GlimmoraLoadResource", {Value("/no/such/file.json")});
  ASSERT_TRUE(answer && answer->size() == 1);
  EXPECT_EQ(answer->front().asBoolean(), false);
  EXPECT_TRUE(log.Lines().empty()) << "nothing is logged";
  // The page's flag and the loader's sticker are separate state; a failed load must leave both as
  // they were.
  EXPECT_TRUE(Page().stickerLoaded);
  EXPECT_TRUE(runtime.Get<scenefx::SceneLoader>().loadSticker());
  // Still one more than at the start: the failed load returns without a collection of its own.
  EXPECT_EQ(runtime.Get<feature::ScriptGarbage>().Collections(), collections + 1);
}

TEST_F(MainTestPage, AnUnloadLogsAndAnswersTrueWithOrWithoutASticker) {
  MakeAndInitialize();
  // The order matters: the unload without a sticker runs first, on a page that has loaded nothing,
  // and the second pass then loads one. Both must end in the same state.
  for (bool loaded : {false, true}) {
    if (loaded) {
      ASSERT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(kSticker)})));
    }
    corelib::LogCapture log;
    EXPECT_TRUE(First(entry->CallEntry("GlimmoraUnloadResource"))) << loaded;
    // The line is written at error level although the unload succeeds, so a log search for errors
    // will meet it on every unload.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main_test GlimmoraUnLoadSticker")) << loaded;
    EXPECT_FALSE(Page().stickerLoaded);
    EXPECT_FALSE(runtime.Get<scenefx::SceneLoader>().loadSticker());
  }
}

TEST_F(MainTestPage, TheRegistryNumbersFromOneAndAnEmptySlotAnswersTrue) {
  Make();
  // Not const, unlike second, because the test lets go of it further down.
  value::FunctionPtr first =
      value::MakeFunction("first", [](const value::Values&) { return value::Values{Value::integer(1)}; });
  const value::FunctionPtr second =
      value::MakeFunction("second", [](const value::Values& args) { return value::Values{args.at(0)}; });
  const std::optional<value::Values> one = entry->CallEntry("RegisterCallback", {Value(first)});
  const std::optional<value::Values> two = entry->CallEntry("RegisterCallback", {Value(second)});
  ASSERT_TRUE(one && one->size() == 2 && two && two->size() == 2);
  EXPECT_EQ((*one)[0].asTable(), entry->Object()) << "the agent";
  EXPECT_EQ((*one)[1].asInteger(), 1);
  EXPECT_EQ((*two)[1].asInteger(), 2);
  // The first argument picks the slot and is taken off; the rest go to the function. Here second
  // receives "x" alone and gives back its first argument.
  const std::optional<value::Values> echoed =
      entry->CallEntry("CallbackFunction", {Value::integer(2), Value("x")});
  ASSERT_TRUE(echoed && !echoed->empty());
  EXPECT_TRUE(echoed->front().isText("x"));
  // The registry does not keep its functions alive, so whoever registers one must hold it for as
  // long as it may be called. Releasing this last pointer empties slot 1 without removing it or
  // renumbering slot 2.
  first.reset();  // nothing else holds it: the slot is empty
  const std::optional<value::Values> gone = entry->CallEntry("CallbackFunction", {Value::integer(1)});
  ASSERT_TRUE(gone && !gone->empty());
  // The function itself would have answered the integer 1, so a boolean true can only come from
  // the empty slot.
  EXPECT_EQ(gone->front().asBoolean(), true);
}

TEST_F(MainTestPage, InEditorModeTheEntryIsItsOwnAgentWithoutRegistryOrHandles) {
  // Works on a copy, so the other flags keep their values. It is set before Make because the page
  // decides while loading whether to offer the registry and the handles.
  core::HostFlags flags = core::Flags();
  flags.editor = true;
  core::SetFlags(flags);
  Make();
  EXPECT_EQ(entry->Agent().asTable(), entry->Object());
  EXPECT_FALSE(entry->HasEntry("RegisterCallback"));
  EXPECT_FALSE(entry->HasEntry("CallbackFunction"));
  EXPECT_TRUE(entry->Global("g_callbackhandle").isNil());
  EXPECT_TRUE(entry->Global("gMain").isNil());
}

TEST_F(MainTestPage, TheFourHundredthCallOpensTheWindowAndTheNextTurnsTheBox) {
  // The window the bridge hands out when asked. It has to be in place before the 400th call, the
  // one that asks for it.
  bridge->views.window = host::SubWindow{.framebuffer = 7, .texture = 9, .width = 32, .height = 16};
  MakeAndInitialize();
  corelib::LogCapture log;
  // Runs i from 1 to 399, one call short of the opening.
  for (int i = 1; i < 400; ++i) entry->CallEntry("_SetupSubViewAndScene");
  EXPECT_TRUE(bridge->views.calls.empty()) << "calls 1 to 399 do nothing";
  EXPECT_EQ(Page().SubWindowTest().calls, 399);

  entry->CallEntry("_SetupSubViewAndScene");
  EXPECT_EQ(bridge->views.calls, std::vector<std::string>{"CreateSubWindow test_window"});
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "CreateSubWindow -- test_window"));
  // A reference to the page's live state: the checks after the 401st call read the same box and
  // scene as they are then.
  const MainTest::SubWindow& sub = Page().SubWindowTest();
  ASSERT_TRUE(sub.window && sub.scene && sub.camera && sub.box);
  EXPECT_EQ(sub.scene, render::GetOrCreateScene(runtime::Current(), "SubViewScene"));
  EXPECT_EQ(sub.camera->GetAttachedRenderTarget(), sub.window);
  EXPECT_EQ(sub.camera->GetClearColor(), (maths::Color{1, 1, 0, 1}));
  EXPECT_TRUE(sub.camera->isActivated());
  EXPECT_TRUE(Engine().GetGraphicSystem().IsRenderWindow(sub.window));
  EXPECT_EQ(sub.box->GetLocalScale(), maths::vector3(2.5f, 2.5f, 2.5f));
  // Copied by value, since the next call changes the box's rotation and the tilt is needed again
  // to work out the expected result.
  const maths::Quaternion tilt = sub.box->GetLocalRotation();
  // For a unit quaternion w is the cosine of half the angle, so 2 x acos(|w|) gives the angle
  // back. The absolute value is taken because q and -q are the same rotation. The expected angle
  // uses 3.14, not a fuller pi, and 45/180 x 3.14 is 0.785.
  EXPECT_NEAR(2 * std::acos(std::fabs(tilt.w)), 0.785, 1e-5) << "45/180 x 3.14";
  // The call that opens the window does not advance the scene as well; stepping begins with the
  // next one.
  EXPECT_EQ(sub.scene->RunningTime(), 0);

  entry->CallEntry("_SetupSubViewAndScene");
  EXPECT_NEAR(sub.scene->RunningTime(), 0.03, 1e-9);
  const maths::Quaternion turn = maths::RotateAxis({0, 1, 0}, 2.0f / 180.0f * 3.14f);
  // Quaternion products depend on order: the turn about y stands to the left of the existing tilt.
  // Swapped, it would turn the box about its own tilted axis and give other components.
  const maths::Quaternion expected = turn * tilt;
  const maths::Quaternion turned = sub.box->GetLocalRotation();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(turned[i], expected[i], 1e-6) << i;
  // 2 degrees with the same 3.14: 2/180 x 3.14 = 0.0348889.
  EXPECT_NEAR(2 * std::acos(std::fabs(turn.w)), 0.0348889, 1e-5);
  EXPECT_EQ(bridge->views.calls.size(), 1u) << "the window opens once";
}

TEST_F(MainTestPage, ExitWithoutASubWindowStillAsksForItsDestructionAndClosesTheCamera) {
  MakeAndInitialize();
  // A window registered by the test in place of the host. It shows that Exit, with no sub-window
  // of its own, does not unregister someone else's.
  const tamrixcore::RenderTargetPtr hostWindow = std::make_shared<tamrixcore::RenderTargetEntity>();
  Engine().GetGraphicSystem().RegisterRenderWindow(hostWindow);
  const tamrixcore::ScenePtr scene = Page().testScene;
  corelib::LogCapture log;
  EXPECT_TRUE(First(entry->CallEntry("Exit")));
  // The request goes out by name whether or not a window was opened. The spelling is that of the
  // recorded call and has to match it.
  EXPECT_EQ(bridge->views.calls, std::vector<std::string>{"DestorySubWindow test_window"});
  EXPECT_TRUE(Engine().GetGraphicSystem().IsRenderWindow(hostWindow))
      << "no window of the page's: none removed";
  EXPECT_FALSE(SceneLives(scene)) << "the scene test is deleted";
  EXPECT_EQ(Engine().GetFramework().CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 0u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(61, '*') + "main_test:Exit"));
}

TEST_F(MainTestPage, ExitUnregistersTheSubWindowAndLeavesItsSceneAndReleasesTheSticker) {
  bridge->views.window = host::SubWindow{.framebuffer = 7, .texture = 9, .width = 32, .height = 16};
  MakeAndInitialize();
  // Exactly 400 calls: the window is open, but no turning step has run yet, so the sub-scene's
  // time is still 0.
  for (int i = 0; i < 400; ++i) entry->CallEntry("_SetupSubViewAndScene");
  ASSERT_TRUE(First(entry->CallEntry("GlimmoraLoadResource", {Value(kSticker)})));
  // A pointer of the test's own, used after Exit to look for the scene and read its time.
  const tamrixcore::ScenePtr sub = Page().SubWindowTest().scene;
  ASSERT_TRUE(sub && Page().SubWindowTest().window);
  EXPECT_TRUE(First(entry->CallEntry("Exit")));
  EXPECT_FALSE(Engine().GetGraphicSystem().IsRenderWindow(Page().SubWindowTest().window));
  EXPECT_TRUE(SceneLives(sub)) << "SubViewScene stays";
  EXPECT_FALSE(runtime.Get<scenefx::SceneLoader>().loadSticker());
  EXPECT_FALSE(Page().stickerLoaded);
  // The counter goes on from 400, so this call takes the turning branch on the surviving scene
  // instead of opening a window. One step makes the time 0.03.
  entry->CallEntry("_SetupSubViewAndScene");
  EXPECT_EQ(Page().SubWindowTest().calls, 401) << "the test's state survives Exit";
  EXPECT_NEAR(sub->RunningTime(), 0.03, 1e-9);
}

// Nothing provides a native camera system here, so the answers come from the page's camera wrapper
// alone. Initialize is not needed: the operations work once the page is loaded.
TEST_F(MainTestPage, WithoutNativeCameraTheCameraOperationsAnswerTheWrappersFixedAnswers) {
  Make();
  struct Case {
    const char* name;
    value::Values args;
    Value answer;
  };
  // The failure answers differ by operation: false for actions, -1 for the status, an empty text
  // for a query and 0 for the API. A caller cannot test them all the same way.
  const std::vector<Case> cases = {
      {"CamOpen", {Value("0")}, Value::boolean(false)},
      {"CamClose", {}, Value::boolean(false)},
      {"CamStartPreview", {}, Value::boolean(false)},
      {"GetCameraStatus", {}, Value::integer(-1)},
      {"ExecuteParameter", {Value("iso=1")}, Value::boolean(false)},
      {"QueryParameter", {Value("iso")}, Value("")},
      {"CamGetAPI", {}, Value::integer(0)},
      {"CamSetListener", {Value("l")}, Value::boolean(false)},
  };
  for (const Case& c : cases) {
    const std::optional<value::Values> answer = entry->CallEntry(c.name, c.args);
    ASSERT_TRUE(answer && answer->size() == 1) << c.name;
    EXPECT_TRUE(answer->front() == c.answer) << c.name;
  }
  const std::optional<value::Values> device = entry->CallEntry("CamGetDevice");
  // Checks just that one value comes back; what it holds is left open.
  ASSERT_TRUE(device && device->size() == 1);
  for (const char* name : {"SetOutputSize", "SetFaceSmoothParams", "SetVornParams"}) {
    const std::optional<value::Values> answer =
        entry->CallEntry(name, {Value::integer(1), Value::integer(2)});
    // An answer must exist yet hold no values, which tells a silent setter from an unknown
    // operation.
    ASSERT_TRUE(answer) << name;
    EXPECT_TRUE(answer->empty()) << name << " answers nothing";
  }
}

// Uses its own runtime instead of the fixture's, because the native camera has to be provided
// before the rest of the test runtime is installed and the page is made.
TEST(MainTestWithCamera, TheCameraOperationsAndSettingsReachTheCameraSystem) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = *owned;
  tamrixcore::CameraDevice device;
  // A camera that opens and previews but delivers no frame, enough for following its status.
  device.capture = [] { return std::optional<tamrixcore::CameraFrame>(); };
  tamrixcore::CameraSystem& native = rt.Provide(std::make_shared<tamrixcore::CameraSystem>(device));
  testing::InstallTestRuntime(rt);
  std::unique_ptr<feature::PageEntry> entry = rt.Get<feature::PageEntries>().Make(kMainTest, rt);
  ASSERT_NE(entry, nullptr);
  entry->SetAgent(Value(entry->Object()));
  EXPECT_TRUE(First(entry->CallEntry("CamOpen", {Value("0")})));
  // Read from the native system itself, so a true made up by the wrapper would not pass. Opening
  // gives status 1; with the preview running, the page reports 5 below.
  EXPECT_EQ(native.GetCameraStatus(), 1);
  EXPECT_TRUE(First(entry->CallEntry("CamStartPreview")));
  const std::optional<value::Values> status = entry->CallEntry("GetCameraStatus");
  ASSERT_TRUE(status && status->size() == 1);
  EXPECT_EQ(status->front().asInteger(), 5);
  entry->CallEntry("SetOutputSize", {Value::integer(720), Value::integer(1280)});
  entry->CallEntry("SetFaceSmoothParams", {Value::number(0.5), Value::integer(2)});
  // The arguments go by position: enableVnr, vnrLightValue, enableVls, vlsScale, vlsFullRange. The
  // alternating true, false, true and the two different numbers would reveal most swaps.
  entry->CallEntry("SetVornParams", {Value::boolean(true), Value::number(0.25), Value::boolean(false),
                                     Value::number(1.5), Value::boolean(true)});
  const std::shared_ptr<tamrixcore::PreprocessComponent>& pre = rt.Get<cam::CameraSystem>().Preprocess();
  ASSERT_NE(pre, nullptr);
  const tamrixcore::PreprocessParameters& p = pre->Parameters();
  EXPECT_EQ(p.outputSize, maths::vector2(720, 1280));
  // Exact comparison works since 0.5, 0.25 and 1.5 have exact float forms. The smoothing level was
  // passed as the integer 2 and arrives as 2.0.
  EXPECT_EQ(p.smoothStrength, 0.5f);
  EXPECT_EQ(p.smoothModelLevel, 2.0f);
  EXPECT_TRUE(p.enableVnr);
  EXPECT_EQ(p.vnrLightValue, 0.25f);
  EXPECT_FALSE(p.enableVls);
  EXPECT_EQ(p.vlsScale, 1.5f);
  EXPECT_TRUE(p.vlsFullRange);
  EXPECT_TRUE(First(entry->CallEntry("Exit")));
  // Exit has to reach the native system: its status returns to 0 from the 5 of the running
  // preview.
  EXPECT_EQ(native.GetCameraStatus(), 0) << "Exit closes the camera";
}

}  // namespace
}  // namespace glimmora::pages::tests
