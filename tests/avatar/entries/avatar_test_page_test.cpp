// The avatar test entries' shared host plumbing, through an entry of the test's own that starts up as
// the avatar test entries do (the clock, the main camera, the frame callbacks) and counts its frames:
// the load-time global, the weak callback table, the frame clock on a core timer driven by hand, the
// camera orbit from touch records the framework dispatches, package loading through the facade and
// Abort.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/entries/avatar_test_page.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/node_manager.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::entries {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
using Touch = tamrixcore::TouchInfo;

// An avatar test entry reduced to its start-up plumbing: the camera of the dressed-avatar entry.
class ProbeEntry : public AvatarTestPage {
 public:
  explicit ProbeEntry(runtime::Runtime& runtime) : AvatarTestPage(runtime, "probe_test") {
    // Both handlers capture this, so the entry must stay at the address it was built at; the
    // fixture holds it by pointer and does not move it.
    Bind(feature::AvatarTestEntry::Initialize, [this] {
      // The clock starts here and not in the constructor, so the first step is measured from
      // Initialize: a test that lets 7 s pass beforehand still gets 1 for a first frame of 1 s.
      StartClock();
      // Near 1, far 15. The eye at (0, 1, 2.5) is as high as the point it looks at, so forward is
      // exactly (0, 0, -1); the formulas of the orbit test start from that.
      CreateCameras(1, 15, {0, 1, 2.5f}, {0, 1, 0}, {0, 1, 0});
      RegisterFrameCallbacks();
      return true;
    });
    // Timespan answers the time since it was last asked, so it is called once per frame; a second
    // call in the same frame would split the step.
    Bind(feature::AvatarTestEntry::SyncUpdate, [this] { steps.push_back(Timespan()); });
  }
  std::vector<double> steps;  // what each frame's Timespan answered
};

class AvatarTestPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    // The timer system asks the lambda for the time, so adding to `now` is all it takes to let
    // time pass. It is set before the entry is made, so start-up already reads the test's time.
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    entry = std::make_unique<ProbeEntry>(runtime);
    // The entry's own table serves as its agent, which is why RegisterCallback is expected to
    // answer that same table first.
    entry->SetAgent(value::Value(entry->Object()));
  }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  // CallEntry answers an optional, so this checks that the call was answered, not that the value
  // in it is true.
  void Initialize() { ASSERT_TRUE(entry->CallEntry("Initialize")); }
  void Frame(double seconds) {
    // The clock moves before the framework's frame, so the SyncUpdate run by this frame already
    // measures the new step.
    now += seconds;
    Framework().Frame(0);
  }
  void Touched(Touch::TouchType type, float x, float y = 0) {
    auto touch = std::make_shared<Touch>();
    // A record of one point with id 0; x is in the unit the orbit takes as radians, so a drag of
    // 0.1 turns the camera by 0.1.
    touch->AddPoint(type, 0, {x, y});
    Framework().DispatchTouch(touch);
  }
  value::Values Register(const value::FunctionPtr& function) {
    const std::optional<value::Values> answer =
        entry->CallEntry("RegisterCallback", {value::Value(function)});
    // A call without an answer becomes an empty list, so callers check for two values before they
    // index into it.
    return answer.value_or(value::Values{});
  }

  runtime::Runtime& runtime = runtime::Current();
  // Starting away from 0 makes a step wrongly measured from 0 stand out as about 500.
  double now = 500;
  // Declared last and so destroyed first, while the clock value its runtime reads is still there.
  std::unique_ptr<ProbeEntry> entry;
};

TEST_F(AvatarTestPageTest, LoadingSetsTheCallbackHandleToTheEntryAndNothingElse) {
  const value::TablePtr handle = entry->Global("g_callbackhandle").asTable();
  EXPECT_EQ(handle, entry->Object());
  EXPECT_TRUE(entry->Global("gMain").isNil());
  EXPECT_TRUE(entry->Global("_NeedPause").isNil());
}

TEST_F(AvatarTestPageTest, RegisteredCallbacksAnswerTheAgentAndConsecutiveIndices) {
  std::vector<std::string> calls;
  // Makes a function that notes its name and how many values it got, then answers its name, so a
  // test can tell which one ran and with what.
  const auto recording = [&calls](std::string name) {
    return value::MakeFunction(name, [&calls, name](const value::Values& args) {
      calls.push_back(name + ":" + std::to_string(args.size()));
      return value::Values{value::Value(name)};
    });
  };
  // The callback table holds functions weakly; these two locals keep both alive until the test
  // ends.
  const value::FunctionPtr a = recording("a"), b = recording("b");
  const value::Values first = Register(a);
  const value::Values second = Register(b);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(first[0].asTable(), entry->Object()) << "the agent";
  // An answer that is not an integer becomes 0 and fails the check for at least 1.
  const std::int64_t index = first[1].asInteger().value_or(0);
  EXPECT_GE(index, 1);
  EXPECT_EQ(second[1].asInteger(), std::optional<std::int64_t>(index + 1));

  // The index selects b and is taken off; 3 and "x" are passed on, hence "b:2". The absence of any
  // entry from a shows that nothing else ran.
  const std::optional<value::Values> answer = entry->CallEntry(
      "CallbackFunction", {value::Value::integer(index + 1), value::Value::integer(3), value::Value("x")});
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->size(), 1u);
  EXPECT_TRUE(answer->front().isText("b"));
  EXPECT_EQ(calls, std::vector<std::string>{"b:2"}) << "called with the values after the index";
}

TEST_F(AvatarTestPageTest, AnIndexWithoutALiveFunctionCallsNothingAndAnswersNothing) {
  int called = 0;
  value::FunctionPtr dropped = value::MakeFunction("dropped", [&called](const value::Values&) {
    ++called;
    return value::Values{value::Bool(true)};
  });
  const value::Values registration = Register(dropped);
  ASSERT_EQ(registration.size(), 2u);
  const std::int64_t index = registration[1].asInteger().value_or(0);
  dropped.reset();  // nobody else keeps it: the table held it weakly
  // In turn: an index whose function is gone, one that was never handed out, zero and a negative
  // one.
  for (const std::int64_t asked : {index, index + 50, std::int64_t{0}, std::int64_t{-2}}) {
    SCOPED_TRACE(asked);
    const std::optional<value::Values> answer =
        entry->CallEntry("CallbackFunction", {value::Value::integer(asked)});
    // The entry itself does answer, with an empty list; a missing answer would mean that the call
    // was not taken at all.
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->empty());
  }
  EXPECT_EQ(called, 0);
}

TEST_F(AvatarTestPageTest, InitializeMakesTheActivatedMainCameraAndRegistersTheFrameCallbacks) {
  Initialize();
  ASSERT_TRUE(entry->maincamera);
  const tamrixcore::CameraPtr camera = entry->maincamera->GetNode();
  EXPECT_TRUE(camera->isActivated());
  EXPECT_EQ(camera->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);
  EXPECT_FLOAT_EQ(camera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFar(), 15.0f);
  const maths::vector3 at = entry->maincamera->GetPosition();
  EXPECT_FLOAT_EQ(at.x, 0.0f);
  EXPECT_FLOAT_EQ(at.y, 1.0f);
  EXPECT_FLOAT_EQ(at.z, 2.5f);
  // Eye and target share the height 1, so the view direction has no vertical part.
  const maths::vector3 forward = entry->maincamera->GetForward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "looking level at (0, 1, 0)";
  EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
}

// Steps pass whole (a long one is not clamped); "FPS " is logged on the first step at which the
// accumulated time exceeds 5 s (exactly 5 does not), with frames / accumulated time, then both restart.
TEST_F(AvatarTestPageTest, TheClockPassesWholeStepsAndLogsTheRateOncePerFiveSeconds) {
  corelib::LogCapture log;
  now += 7;  // time before start-up is not counted
  Initialize();
  const std::vector<double> steps = {1, 1, 1, 2, 0.25, 9, 1};
  for (double step : steps) Frame(step);
  ASSERT_EQ(entry->steps.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_DOUBLE_EQ(entry->steps[i], steps[i]) << i;
  // 1+1+1+2 = 5 is not past 5; 5.25 after five frames; then 9 alone after one frame.
  EXPECT_EQ(log.Count("FPS "), 2u);
  // Five frames over 5.25 s: 5 / 5.25 = 0.95238. The frame of 0.25 s is the one that crosses the
  // limit.
  EXPECT_TRUE(log.Contains("FPS 0.95238"));
  // The restarted count holds one frame of 9 s: 1 / 9 = 0.11111.
  EXPECT_TRUE(log.Contains("FPS 0.11111"));
  // What remains is the last step of 1 s, counted after the second restart.
  EXPECT_DOUBLE_EQ(entry->clock.cumtime, 1);
  EXPECT_DOUBLE_EQ(entry->clock.fps, 1);
}

// The camera circles the vertical axis through the origin by minus the horizontal drag in radians,
// position and forward alike; the drag's vertical part, presses and releases change nothing.
TEST_F(AvatarTestPageTest, ADragOrbitsTheCameraAboutTheVerticalAxis) {
  Initialize();
  const auto expectCamera = [this](double angle, const char* what) {
    SCOPED_TRACE(what);
    // (0, 1, 2.5) and forward (0, 0, -1) turned by `angle` about +y.
    const double s = std::sin(angle), c = std::cos(angle);
    const maths::vector3 at = entry->maincamera->GetPosition();
    EXPECT_NEAR(at.x, 2.5 * s, 1e-4);
    EXPECT_NEAR(at.y, 1.0, 1e-4);
    EXPECT_NEAR(at.z, 2.5 * c, 1e-4);
    const maths::vector3 forward = entry->maincamera->GetForward();
    EXPECT_NEAR(forward.x, -s, 1e-4);
    EXPECT_NEAR(forward.y, 0.0, 1e-4);
    EXPECT_NEAR(forward.z, -c, 1e-4);
  };
  Touched(Touch::TT_MOVE, 0.4f);
  expectCamera(0, "a move before any press is ignored");
  Touched(Touch::TT_PRESS, 0.2f);
  // The second press replaces the first point. With 0.2 still remembered, the move to -0.2 would
  // turn by +0.4 and not by -0.1.
  Touched(Touch::TT_PRESS, -0.3f);
  expectCamera(0, "two presses without a move");
  Touched(Touch::TT_MOVE, -0.2f, 0.7f);
  expectCamera(-0.1, "a move of +0.1 in x from the last press, whatever its y");
  // A move stores its own point: from -0.2 to -0.5 is a drag of -0.3, which adds +0.3 to the -0.1
  // so far.
  Touched(Touch::TT_MOVE, -0.5f);
  expectCamera(0.2, "the next move counts from the remembered point");
  Touched(Touch::TT_RELEASE, 0.9f);
  expectCamera(0.2, "a release changes nothing");
  // From -0.5 to -0.4 is +0.1, so 0.2 becomes 0.1. Had the release stored 0.9, this move would
  // turn by +1.3.
  Touched(Touch::TT_MOVE, -0.4f);
  expectCamera(0.1, "and does not forget the point");
}

TEST_F(AvatarTestPageTest, OnlyTheFirstTouchPointCounts) {
  Initialize();
  auto touch = std::make_shared<Touch>();
  // The release comes first in the record and the press second, so a handler that searched the
  // points for a press would start a drag here.
  touch->AddPoint(Touch::TT_RELEASE, 0, {0, 0});
  touch->AddPoint(Touch::TT_PRESS, 1, {0.5f, 0});
  Framework().DispatchTouch(touch);
  Touched(Touch::TT_MOVE, 1.0f);
  EXPECT_NEAR(entry->maincamera->GetPosition().x, 0.0f, 1e-6f) << "the second point's press was not taken";
  // The move that followed did not store a point either: without a press there is nothing to drag
  // from.
  EXPECT_FALSE(entry->touchPoint);
}

TEST_F(AvatarTestPageTest, GlimmoraLoadResourceLoadsAPackageThroughTheFacade) {
  corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  files.SetRoot("test:", std::string(GLIMMORA_TEST_DATA) + "/avatar");
  Initialize();
  const std::shared_ptr<halvine3d::NodeManager> manager =
      halvine3d::NodeManagerOf(runtime.Get<halvine3d::halvine3D>().GetNodeMgr());
  ASSERT_TRUE(manager);
  // The node is absent beforehand, so finding it later proves that this load brought it.
  EXPECT_FALSE(manager->GetMeshNode("Top", 1));

  const std::optional<value::Values> loaded =
      entry->CallEntry("GlimmoraLoadResource", {value::Value("test:pkg/top/Halvine3D1.json")});
  ASSERT_TRUE(loaded && loaded->size() == 1);
  EXPECT_EQ(loaded->front().asBoolean(), std::optional<bool>(true));
  EXPECT_TRUE(manager->GetMeshNode("Top", 1));

  // The capture starts after the successful load, so the message found below belongs to the
  // missing package.
  corelib::LogCapture log;
  const std::optional<value::Values> missing =
      entry->CallEntry("GlimmoraLoadResource", {value::Value("test:pkg/none/Halvine3D.json")});
  ASSERT_TRUE(missing && missing->size() == 1);
  EXPECT_EQ(missing->front().asBoolean(), std::optional<bool>(false)) << "a package that did not load";
  EXPECT_TRUE(log.Contains("json file:test:pkg/none/Halvine3D.json not exist"));
  EXPECT_TRUE(manager->GetMeshNode("Top", 1)) << "what was loaded stays";
}

TEST_F(AvatarTestPageTest, AbortRemovesTheSyncUpdateBeforeTheApplicationAborts) {
  corelib::IApplication& application = runtime.Get<corelib::IApplication>();
  std::vector<std::size_t> callbacksAtTheEnd;
  // The handler runs at the moment the application aborts and notes how many SyncUpdate callbacks
  // are left then; 0 proves the order of the two steps.
  application.SetAbortHandler(
      [&] { callbacksAtTheEnd.push_back(Framework().CallbackCount(Kind::SyncUpdate)); });
  Initialize();
  Frame(1);
  ASSERT_EQ(entry->steps.size(), 1u);
  EXPECT_TRUE(entry->CallEntry("Abort"));
  EXPECT_EQ(callbacksAtTheEnd, std::vector<std::size_t>{0}) << "removed first, then the application aborts";
  EXPECT_TRUE(application.Aborted());
  // The framework still runs frames after the abort, so an unchanged count of steps means that the
  // callback is really gone.
  Frame(1);
  Frame(1);
  EXPECT_EQ(entry->steps.size(), 1u) << "no SyncUpdate follows Abort";
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u) << "the touch callback stays";
}

}  // namespace
}  // namespace glimmora::avatar::entries
