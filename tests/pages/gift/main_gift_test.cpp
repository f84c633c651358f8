// The gift player's entry: what loading it sets, the start-up and the exit, the output target on
// OpenGL, on Metal and on Windows, the gift clock through the frame step, and the touches and
// gestures it hands the event bus.
#include "pages/gift/main_gift.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/global_flags.h"
#include "gift_player_fixture.h"
#include "pages/gift/gift_manager.h"
#include "pages/gift/gift_scene.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/render_device.h"
#include "platform/tamrixcore/touch_info.h"
#include "value/function.h"

namespace glimmora::pages::gift::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::Framework;
using value::Value;
namespace Event = blueprint_defined::Event;

// Stands in for an OpenGL host. Only the API question is answered differently here, the rest stays
// as the null device has it, so a test can take the OpenGL branch of SetOutputTarget without a
// graphics context.
class GLDevice : public tamrixcore::NullRenderDevice {
 public:
  bool IsUsingOpenGL() const override { return true; }
};

// A missing entry, an empty answer and a falsy first value all give false, so a true result also
// proves that the entry exists and answered something.
bool First(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() && answer->front().truthy();
}
// -2 covers a missing answer, an empty one and a first value that is no integer, so none of these
// can pass for one of the handles expected here, such as 1001.
std::int64_t Handle(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() ? answer->front().asInteger().value_or(-2) : -2;
}

// Tests choose the platform flag, device or bridge first and build the page afterwards through
// Make or Initialized. Add, SetTarget and Step use page without a check, so they need one of those
// two calls before them.
class MainGift : public GiftPackages {
 protected:
  void SetUp() override {
    // The clock reads the member at each call, so a test moves time just by assigning now. The
    // lambda holds this fixture and must not be called after it is gone.
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }
  void TearDown() override {
    // Exit runs while the page still exists, so the callbacks from Initialize leave the framework
    // before their owner is destroyed. A test that has reset page itself skips this step. The
    // device goes back to none afterwards, and the base fixture is torn down last.
    if (page) page->CallEntry("Exit");
    page.reset();
    framework().SetDevice(nullptr);
    GiftPackages::TearDown();
  }
  main_gift& Make() {
    page = std::make_unique<main_gift>(runtime);
    // The page's own object serves as its agent, set before any entry is called.
    page->SetAgent(Value(page->Object()));
    return *page;
  }
  main_gift& Initialized() {
    main_gift& gift = Make();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a reference.
    EXPECT_TRUE(First(gift.CallEntry("Initialize")));
    return gift;
  }
  Framework& framework() { return Engine().GetFramework(); }
  GiftManager& manager() { return runtime.Get<GiftManager>(); }
  std::shared_ptr<GiftScene> Gift(std::int64_t handle) {
    // Null when the manager's answer is no table or the table is not a GiftScene.
    return std::dynamic_pointer_cast<GiftScene>(manager().GetGift(handle).asTable());
  }
  // The target of the gift's one output camera.
  tamrixcore::RenderTargetPtr TargetOf(std::int64_t handle) {
    const std::shared_ptr<GiftScene> gift = Gift(handle);
    // Null can mean no such gift, no output camera or a camera without a target. A test that needs
    // to tell these apart has to look at the gift itself.
    if (!gift || gift->OutputCameras().empty()) return nullptr;
    return gift->OutputCameras().front()->GetAttachedRenderTarget();
  }
  std::int64_t Add(const std::string& description) {
    return Handle(page->CallEntry("AddGift", {Value(description)}));
  }
  // The first number is the host's framebuffer, which the OpenGL test finds again on the target.
  // The defaults serve tests that do not look at the numbers.
  bool SetTarget(std::int64_t fbo = 5, std::int64_t texture = 6) {
    return First(page->CallEntry("SetOutputTarget", {value::Int(fbo), value::Int(texture)}));
  }
  void Step(double at) {
    // The time moves before the entry is called, since the frame step measures against the clock
    // it reads during the call.
    now = at;
    page->CallEntry("SyncUpdate");
  }

  double now = 0;
  std::unique_ptr<main_gift> page;
};

TEST_F(MainGift, LoadingSetsTheGlobalsAndTheRegistryAndNoCommandEntry) {
  main_gift& gift = Make();
  // The check is for absent rather than nil: loading has to set each of these names, whatever
  // value it holds.
  for (const char* global : {"_NeedPause", "g_callbackhandle", "gMain"})
    EXPECT_FALSE(gift.Global(global).isAbsent()) << global;
  // Names that this page must not offer as entries. A caller that tries one has to find nothing.
  for (const char* name : {"Exec", "PushResponse", "SetVideoTexture", "AttachRenderTarget"})
    EXPECT_FALSE(gift.HasEntry(name)) << name;
  for (const char* name :
       {"RegisterCallback", "CallbackFunction", "Initialize",     "Exit",          "SyncUpdate",
        "Update",           "OnTouch",          "OnResizeView",   "OnRecordStart", "SetOutputTarget",
        "AddGift",          "RemoveGift",       "ReleaseAllGift", "SetAttribute",  "PlayGift",
        "PreviewGift",      "ZoomGift",         "RotateGift",     "ResetGift",     "CaptureGift"})
    EXPECT_TRUE(gift.HasEntry(name)) << name;
  // Capturing starts after loading, so the resize line can only come from the call below.
  LogCapture log;
  gift.CallEntry("OnResizeView", {value::Int(1), value::Int(2), value::Int(300), value::Int(400)});
  EXPECT_TRUE(log.Contains("[main_gift::OnResizeView]1 2 300 400"));
  EXPECT_TRUE(First(gift.CallEntry("OnRecordStart")));
}

TEST_F(MainGift, InitializeRegistersTwoCallbacksAndExitRemovesThemAndReleasesEveryGift) {
  LogCapture log;
  main_gift& gift = Initialized();
  EXPECT_TRUE(log.Contains("[main_gift::initialize]"));
  EXPECT_TRUE(log.Contains("[main_gift::initialize] done"));
  EXPECT_EQ(framework().CallbackCount(Framework::CallbackKind::SyncUpdate), 1u);
  EXPECT_EQ(framework().CallbackCount(Framework::CallbackKind::Touch), 1u);
  // The other kinds stay at zero, which shows that the page's frame work hangs on SyncUpdate
  // alone.
  for (const auto kind : {Framework::CallbackKind::Keyboard, Framework::CallbackKind::AfterRender,
                          Framework::CallbackKind::AsynchronousUpdate})
    EXPECT_EQ(framework().CallbackCount(kind), 0u);
  const std::string good = Package("good");
  EXPECT_EQ(Add(good), 1001);
  EXPECT_EQ(Add(good), 1002);
  // Counted after both adds. Each gift brings one scene, so Exit has to bring the number down by
  // exactly two.
  const std::size_t scenes = SceneCount();
  EXPECT_TRUE(First(gift.CallEntry("Exit")));
  EXPECT_EQ(framework().CallbackCount(Framework::CallbackKind::SyncUpdate), 0u);
  EXPECT_EQ(framework().CallbackCount(Framework::CallbackKind::Touch), 0u);
  EXPECT_EQ(manager().GiftCount(), 0u);
  EXPECT_EQ(SceneCount(), scenes - 2);
  // Two adds moved the counter to 1002 and releasing the gifts does not wind it back. Only the
  // next Initialize does, which is why the add after it answers 1001 again.
  EXPECT_EQ(manager().BaseSequence(), 1002) << "Exit keeps the counter";
  EXPECT_TRUE(First(gift.CallEntry("Initialize")));
  EXPECT_EQ(Add(good), 1001) << "a later Initialize starts again";
}

TEST_F(MainGift, WithoutGiftsEveryOperationAnswersTrue) {
  main_gift& gift = Initialized();
  // 5 is a handle nobody was given. Removing it still answers true, as do the operations below
  // with no gift to act on.
  EXPECT_TRUE(First(gift.CallEntry("RemoveGift", {value::Int(5)})));
  EXPECT_TRUE(First(gift.CallEntry("PlayGift")));
  EXPECT_TRUE(First(gift.CallEntry("PreviewGift")));
  EXPECT_TRUE(First(gift.CallEntry("SetAttribute", {Value("ribbon"), Value("FF0000")})));
  EXPECT_TRUE(First(gift.CallEntry("ZoomGift", {value::Num(1.5)})));
  EXPECT_TRUE(First(gift.CallEntry("RotateGift", {value::Num(0), value::Num(0.6)})));
  EXPECT_TRUE(First(gift.CallEntry("ResetGift")));
  EXPECT_TRUE(First(gift.CallEntry("CaptureGift")));
  EXPECT_TRUE(First(gift.CallEntry("ReleaseAllGift")));
}

TEST_F(MainGift, OnMetalTheTargetReachesTheGiftsLoadedThenAndIsTakenOnceUntilARemoval) {
  // The fixture sets no device, and this guards that such a framework counts as not OpenGL.
  // Otherwise the test would run the wrong branch.
  ASSERT_FALSE(framework().IsUsingOpenGL());
  Initialized();
  const std::string good = Package("good");
  LogCapture log;
  EXPECT_TRUE(SetTarget());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "main:SetOutputTarget"));
  // Kept to compare with later: page->rendertarget is cleared by the removal and filled again by
  // the last SetTarget.
  const tamrixcore::RenderTargetPtr giftTarget = page->rendertarget;
  ASSERT_TRUE(giftTarget);
  EXPECT_EQ(giftTarget, framework().GetGiftRT());
  ASSERT_EQ(Add(good), 1001);
  EXPECT_FALSE(TargetOf(1001)) << "a gift added afterwards stays dark off Windows";
  // Reaches the camera directly, which proves that the gift has one and that TargetOf was null for
  // want of a target. The camera's node stays inactive until a target arrives.
  EXPECT_FALSE(Gift(1001)->OutputCameras().front()->GetHostNode()->Active());
  EXPECT_TRUE(SetTarget());
  EXPECT_EQ(TargetOf(1001), giftTarget) << "the gift target, taken once";
  EXPECT_TRUE(Gift(1001)->OutputCameras().front()->GetHostNode()->Active());

  EXPECT_TRUE(First(page->CallEntry("RemoveGift", {value::Int(1001)})));
  EXPECT_FALSE(page->rendertarget) << "a removal forgets the target";
  // The framework keeps its gift target apart from the page's reference. Dropping it as well makes
  // the next SetTarget end with a different target, so the comparison below can tell a fresh one
  // from the remembered one.
  framework().DropGiftRT();
  ASSERT_EQ(Add(good), 1002);
  EXPECT_TRUE(SetTarget());
  EXPECT_NE(page->rendertarget, giftTarget) << "taken again";
  EXPECT_EQ(page->rendertarget, framework().GetGiftRT());
  EXPECT_EQ(TargetOf(1002), page->rendertarget);
}

TEST_F(MainGift, OnOpenGLEveryCallMakesANewTargetOverTheHostsFrameBuffer) {
  // Installed before Initialize, so the page sees OpenGL from its start.
  framework().SetDevice(std::make_shared<GLDevice>());
  Initialized();
  ASSERT_EQ(Add(Package("good")), 1001);
  EXPECT_TRUE(SetTarget(11, 12));
  const tamrixcore::RenderTargetPtr first = page->rendertarget;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetHostFramebuffer(), 11u);
  EXPECT_EQ(first->GetSize(), framework().GetResolution());
  EXPECT_EQ(page->outputtexture, first->GetAttachment(tamrixcore::TA_COLOR_0));
  EXPECT_EQ(TargetOf(1001), first);
  // The gift is not added again. The second call alone has to move its camera from the target over
  // framebuffer 11 to the one over 13.
  EXPECT_TRUE(SetTarget(13, 14));
  EXPECT_NE(page->rendertarget, first);
  EXPECT_EQ(page->rendertarget->GetHostFramebuffer(), 13u);
  EXPECT_EQ(TargetOf(1001), page->rendertarget);
}

TEST_F(MainGift, OnWindowsTheShellIsBuiltAndAnAddedGiftGetsTheTargetAtOnce) {
  // Set before the page is built, since the shell is expected as soon as Initialize has run.
  core::SetFlag(core::PlatformFlag(core::Platform::Windows), value::Bool(true));
  main_gift& gift = Initialized();
  ASSERT_TRUE(gift.OnWindows());
  const tamrixcore::ScenePtr shell = gift.Shell().scene;
  ASSERT_TRUE(shell);
  EXPECT_EQ(shell->GetName(), WindowsShell::kSceneName);
  EXPECT_EQ(shell->GetSequence(), WindowsShell::kSequence);
  ASSERT_TRUE(gift.Shell().color);
  EXPECT_EQ(gift.Shell().color, gift.Shell().target->GetAttachment(tamrixcore::TA_COLOR_0));
  EXPECT_TRUE(gift.Shell().target->HasDepthStencil());
  // The target comes before the gift, the order that leaves a gift without a target on Metal. Here
  // the add itself has to attach it.
  EXPECT_TRUE(SetTarget());
  ASSERT_EQ(Add(Package("good")), 1001);
  EXPECT_EQ(TargetOf(1001), page->rendertarget) << "AddGift hands the remembered target on";
  // Taken before Exit, so the deleted scene can be looked for by its id among those that remain.
  const std::string id = shell->GetStaticID();
  EXPECT_TRUE(First(gift.CallEntry("Exit")));
  for (const tamrixcore::ScenePtr& scene : Engine().GetSceneManager().GetAllScenes())
    EXPECT_NE(scene->GetStaticID(), id) << "the shell scene is deleted";
  // With page empty, TearDown does not call Exit a second time.
  page.reset();
}

TEST_F(MainGift, TheFrameStepRunsTheGiftClock) {
  main_gift& gift = Initialized();
  struct Case {
    double at;
    bool play;  // PlayGift just before the step
    double step;
  };
  // A step is the time since the last one, at most 0.2: 10.0 to 10.5 gives 0.2 instead of 0.5, and
  // 10.5 to 10.65 passes whole as 0.15. The first step gives 0, and so does the one after PlayGift
  // at 11.0 although 0.35 has gone by, because playing restarts the clock.
  const Case cases[] = {{10.0, false, 0.0}, {10.5, false, 0.2},  {10.65, false, 0.15},
                        {11.0, true, 0.0},  {11.25, false, 0.2}, {11.375, false, 0.125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    if (c.play) {
      EXPECT_TRUE(First(gift.CallEntry("PlayGift")));
    }
    Step(c.at);
    // Compared with a tolerance because 10.65 has no exact binary form, so the difference is not
    // exactly 0.15.
    EXPECT_NEAR(gift.def, c.step, 1e-9);
  }
  EXPECT_TRUE(First(gift.CallEntry("PreviewGift")));
  // 8.625 after the last step. Without the restart by PreviewGift this frame would give the limit
  // of 0.2, so the zero below proves the restart too.
  now = 20;
  gift.CallEntry("Update");
  EXPECT_EQ(gift.def, 0.0) << "Update is the same frame step";
}

TEST_F(MainGift, TouchesAndGesturesReachTheBusOnlyForTheirListeners) {
  Initialized();
  std::vector<std::string> heard;
  auto listener = value::MakeFunction("listener", [&heard](const value::Values&) {
    heard.push_back("heard");
    return value::Values{};
  });
  value::TablePtr owner = value::Table::Make();
  auto& bus = runtime.Get<blueprint_events::EventDispatcher>();
  // Both registrations share one owner, so the single DeregisterCallback at the end removes them
  // together.
  bus.RegisterCallback(Value(std::string(Event::TouchGlobalPath)),
                       Value(std::string(Event::TouchGlobalEvent::TOUCH_PRESS)), listener, Value(owner));
  bus.RegisterCallback(Value(std::string(Event::GestureScalePath)),
                       Value(std::string(Event::GestureGlobalEvent::GESTURE_BEGIN)), listener, Value(owner));
  auto touch = std::make_shared<tamrixcore::TouchInfo>();
  // Two points in one touch, a press and a move. Only presses have a listener, so one call is
  // expected, not two.
  touch->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 1, {0.5f, 0.5f});
  touch->AddPoint(tamrixcore::TouchInfo::TT_MOVE, 1, {0.6f, 0.5f});
  framework().DispatchTouch(touch);
  EXPECT_EQ(heard.size(), 1u) << "the press alone, through the registered OnTouch";
  using Sensors = tamrixcore::SensorsTrackingComponent;
  // 99 in the first place is no gesture phase. A listener for the scale gesture's begin is
  // registered, so the silence after the step comes from the record and not from a lack of
  // listeners.
  Engine().GetActionSystem().PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_SCALE, {99, 1.5, 0, 0});
  Step(1.0);
  EXPECT_EQ(heard.size(), 1u) << "a record of no gesture phase pushes nothing";
  // The listener writes to the local list heard, so it has to leave the bus before the list goes
  // out of scope.
  bus.DeregisterCallback(Value(owner));
}

TEST_F(MainGift, TheBridgeIsAskedForTheRotationOnlyWhileSomebodyListens) {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  // Registered before the page starts, so that every question the page asks is counted.
  runtime.Get<host::BridgeModule>().Register(bridge);
  Initialized();
  // Two full frame steps with no listener must leave the count at zero. The single step after the
  // registration then has to raise it to exactly one.
  Step(1.0);
  Step(1.1);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetScreenRotation), 0) << "no rotation listener";
  auto listener = value::MakeFunction("listener", [](const value::Values&) { return value::Values{}; });
  value::TablePtr owner = value::Table::Make();
  auto& bus = runtime.Get<blueprint_events::EventDispatcher>();
  bus.RegisterCallback(Value(std::string(Event::ScreenRotationChangePath)),
                       Value(std::string(Event::ScreenRotationEvent::SCREEN_ROTATION_CHANGE)), listener,
                       Value(owner));
  Step(1.2);
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::GetScreenRotation), 1) << "once a frame step";
  bus.DeregisterCallback(Value(owner));
}

}  // namespace
}  // namespace glimmora::pages::gift::test
