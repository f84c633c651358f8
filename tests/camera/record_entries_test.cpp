// Recording, user calls and the host's answers through main: the record event folded into the next
// frame, every module that hears of recording told at once (a filter package's script among them),
// user events only with a listener, answers matched by id.
#include <gtest/gtest.h>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "blueprint_events/transaction_center.h"
#include "camera/event/record.h"
#include "entry_fixture.h"
#include "feature/capabilities.h"
#include "feature_recorder.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

namespace Event = blueprint_defined::Event;
using entry_testing::EntryTest;
using entry_testing::First;

// Listens on the bus for one source and records the event types and params it hears.
struct Listener {
  // Registers one callback per type with the dispatcher of the current runtime, so the tests build
  // a listener only after Make(). Events sent before that point are not heard.
  Listener(std::string_view source, std::initializer_list<value::Value> types) {
    auto& bus = runtime::Current().Get<blueprint_events::EventDispatcher>();
    for (const value::Value& type : types) {
      // The callback holds a raw pointer to this listener and its own copy of the type. The
      // listener must therefore stay at its address and outlive every dispatch that can reach it.
      funcs.push_back(value::MakeFunction("listener", [this, type](const value::Values& args) {
        heard.push_back(type);
        // For a user call this is the value handed along with the event, such as the 0.5 of
        // UserCall(2, 0.5).
        params.push_back(value::Arg(args, 1));
        return value::Values{};
      }));
      bus.RegisterCallback(value::Value(source), type, funcs.back(), value::Value(owner));
    }
  }
  // The initialiser makes this table before the constructor body runs, which passes the same one
  // with each registration.
  value::TablePtr owner = value::Table::Make();
  std::vector<value::FunctionPtr> funcs;
  // Filled in step: heard[i] and params[i] come from the same callback call.
  std::vector<value::Value> heard, params;
};

// No frame runs here, so the one event heard shows both that the static call dispatches at once
// and that the earlier, unheard start is not kept for later listeners.
TEST_F(EntryTest, TheRecordStartIsPushedWithoutAskingForAListener) {
  Make();
  Record::OnRecordStart();  // nobody listens: the bus hands it to nobody
  Listener listener(Event::RecordComponent, {value::Value(Event::RecordEvent::Start)});
  Record::OnRecordStart();
  EXPECT_EQ(listener.heard.size(), 1u);
}

// A recording module that also hears of recording.
class HearingFeature : public entry_testing::RecordingFeature, public feature::RecordingAware {
 public:
  using RecordingFeature::RecordingFeature;
  void OnRecordStart() override { told.push_back(Name() + " start"); }
  void OnRecordStop() override { told.push_back(Name() + " stop"); }
  // Shared by all instances, so it shows the order across modules. It also outlives a test, which
  // is why the test using it clears it at both ends.
  static inline std::vector<std::string> told;
};

TEST_F(EntryTest, RecordingTellsEveryModuleThatHearsItAtOnceAndTheBusOnceInTheNextFrame) {
  CameraEntry& main = Make();
  HearingFeature::told.clear();
  entry_testing::Journal journal;
  // Every slot holds a module; those that hear of recording are told, in start-up order.
  for (const feature::ModuleSpec* spec : main.Features().Schedule().start)
    entry_testing::InstallRecorder(main, *spec, journal);
  // These replace the plain recorders in four slots. They are installed in another order than the
  // one expected below, so the expected order can only come from the schedule and not from
  // installation.
  for (const feature::ModuleSpec* spec : {&feature::modules::kStylishFilters, &feature::modules::kFilter,
                                          &feature::modules::kLightGame, &feature::modules::kBackground})
    main.Features().Install(*spec, std::make_unique<HearingFeature>(std::string(spec->slot), journal));
  Listener listener(Event::RecordComponent,
                    {value::Value(Event::RecordEvent::Start), value::Value(Event::RecordEvent::Stop)});
  main.Initialize();
  EXPECT_TRUE(main.OnRecordStart());
  EXPECT_TRUE(main.OnRecordStop());
  // No frame has run yet: the modules are told inside the two calls, all of them of the start
  // before any hears of the stop.
  EXPECT_EQ(HearingFeature::told,
            (std::vector<std::string>{"lightgame start", "filter start", "stylishFilters start",
                                      "backgroundmanager start", "lightgame stop", "filter stop",
                                      "stylishFilters stop", "backgroundmanager stop"}));
  EXPECT_TRUE(listener.heard.empty());
  main.SyncUpdate();
  ASSERT_EQ(listener.heard.size(), 1u);  // equal counts: one stop record
  EXPECT_EQ(listener.heard[0], value::Value(Event::RecordEvent::Stop));
  // The frame before used up the folded record, so a frame without new calls sends nothing.
  main.SyncUpdate();
  EXPECT_EQ(listener.heard.size(), 1u);
  // Two starts against one stop leave the starts ahead, so the next frame sends Start, where one
  // against one gave Stop above. Three calls still make a single event, taking the count from 1 to
  // 2.
  main.OnRecordStart();
  main.OnRecordStart();
  main.OnRecordStop();
  main.CallEntry("Update");
  ASSERT_EQ(listener.heard.size(), 2u);
  EXPECT_EQ(listener.heard[1], value::Value(Event::RecordEvent::Start));
  HearingFeature::told.clear();
}

// A filter package whose main script logs what it hears.
constexpr const char* kHearingFilter = R"(
local o = {}
function o:Initialize(camera, config) end
function o:Update(dt) end
function o:OnRecordStart() LOG('the filter script heard the recording start') end
function o:OnRecordStop() LOG('the filter script heard the recording stop') end
function o:Exit() end
return o
)";

TEST_F(EntryTest, AFilterPackagesMainScriptHearsTheHostsRecordingStartAndStop) {
  CameraEntry& main = StartPhone();
  glimmora::testing::TempDir folder;
  // The path is relative to the package folder and must match the mainscript entry of the config
  // below.
  folder.Write("filter/main.lua", kHearingFilter);
  ASSERT_TRUE(main.GlimmoraLoadResource(
      folder.Write("config.json", R"({"filter": {"mainscript": "filter/main.lua"}})")));
  // Loading alone must not log a line, or the checks after the calls would prove nothing.
  EXPECT_FALSE(log.Contains("the filter script heard"));
  EXPECT_EQ(First(main.CallEntry("OnRecordStart")), value::Bool(true));
  EXPECT_TRUE(log.Contains("the filter script heard the recording start"));
  EXPECT_FALSE(log.Contains("the filter script heard the recording stop"));
  EXPECT_EQ(First(main.CallEntry("OnRecordStop")), value::Bool(true));
  EXPECT_TRUE(log.Contains("the filter script heard the recording stop"));
  // Unloaded, the script hears nothing more.
  main.GlimmoraUnloadResource();
  // The lines logged before the unload would still match the search below, so the log has to be
  // emptied first.
  log.Clear();
  main.CallEntry("OnRecordStart");
  EXPECT_FALSE(log.Contains("the filter script heard"));
}

TEST_F(EntryTest, AUserCallReachesItsListenersWithinTheCallAndAlwaysAnswersTrue) {
  CameraEntry& main = Make();
  // Nobody listens yet, and the answer is true all the same. The listener made next hears one
  // event only, so this call is not delivered late.
  EXPECT_EQ(First(main.CallEntry("UserCall", {value::Int(2), value::Num(0.5)})), value::Bool(true));
  Listener listener(Event::UserEventComponent, {value::Int(2)});
  EXPECT_TRUE(main.UserCall(value::Int(2), value::Num(0.5)));
  EXPECT_EQ(listener.heard, std::vector<value::Value>{value::Int(2)});
  EXPECT_EQ(listener.params, std::vector<value::Value>{value::Num(0.5)});
}

TEST_F(EntryTest, PushResponseLogsAndHandsTheAnswerToTheTransactionCentre) {
  struct Waiter : blueprint_events::TransactionWaiter {
    bool _IsTimeOut(double) override { return false; }
    void _TimeOut() override {}
    // Keeps the text of each answer, so the test can tell that it arrived once and unchanged.
    bool _Ready(const std::string& json) override {
      answers.push_back(json);
      return false;
    }
    std::vector<std::string> answers;
  };
  CameraEntry& main = Make();
  // Has to be set before the request is made, because it runs inside Request, where it answers
  // with the type and id the host was given.
  main.Initialize();
  // The host answers from inside its OnRequest, through the entry.
  bridge->ai.answer = [&](const host::HostRequest& request) {
    main.PushResponse(request.requestType, request.id, "{\"name\":\"x\"}");
  };
  auto waiter = std::make_shared<Waiter>();
  // 11 is the transaction's id and 7 the request's type: the answer passes type, then id, and is
  // logged as 7,11. The waiter has its answer when this call returns, without a frame in between.
  runtime::Current().Get<blueprint_events::TransactionCenter>().Request(waiter, 11, 7, 5000, "{}");
  ASSERT_EQ(bridge->ai.requests.size(), 1u);
  EXPECT_EQ(bridge->ai.requests[0].timeoutMs, 5000);
  EXPECT_EQ(waiter->answers, std::vector<std::string>{"{\"name\":\"x\"}"});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "[PushResponse] 7,11,{\"name\":\"x\"}"));
  // Values that are not numbers are logged in the same comma-separated form.
  main.CallEntry("PushResponse", {value::Value("a"), value::Value("b"), value::Value("c")});
  EXPECT_TRUE(log.Contains("[PushResponse] a,b,c"));
}

TEST_F(EntryTest, WithoutTheBridgesOnRequestRequestsGoNowhere) {
  // Withdrawn before Make(), so the entry is built with a bridge that does not offer the
  // operation.
  bridge->ai.Withdraw(host::AIOperation::OnRequest);
  CameraEntry& main = Make();
  main.Initialize();
  struct Waiter : blueprint_events::TransactionWaiter {
    bool _IsTimeOut(double) override { return false; }
    void _TimeOut() override {}
    bool _Ready(const std::string&) override { return false; }
  };
  auto waiter = std::make_shared<Waiter>();
  runtime::Current().Get<blueprint_events::TransactionCenter>().Request(waiter, 1, 2, 10, "{}");
  EXPECT_EQ(bridge->ai.Calls(host::AIOperation::OnRequest), 0);
  EXPECT_FALSE(log.Contains("lost request"));
  // The host was not called, yet the transaction with id 1 stays registered and no loss is logged.
  EXPECT_TRUE(runtime::Current().Get<blueprint_events::TransactionCenter>().HasTransaction(1));
}

TEST_F(EntryTest, TimeOutsAdvanceOnlyWhileAPackageIsLoaded) {
  struct Waiter : blueprint_events::TransactionWaiter {
    // Records the milliseconds it is given and answers that the time is not up, so a check never
    // ends the wait.
    bool _IsTimeOut(double ms) override {
      checks.push_back(ms);
      return false;
    }
    void _TimeOut() override {}
    bool _Ready(const std::string&) override { return false; }
    std::vector<double> checks;
  };
  CameraEntry& main = Make();
  // The clock counts in seconds while the waiter is told milliseconds.
  double now = 100;
  main.SetClock([&] { return now; });
  main.Initialize();
  auto waiter = std::make_shared<Waiter>();
  runtime::Current().Get<blueprint_events::TransactionCenter>().Request(waiter, 1, 2, 10, "{}");
  now += 0.02;
  main.SyncUpdate();
  EXPECT_TRUE(waiter->checks.empty());
  // Sets the flag directly, which is enough for the time-outs to advance without loading a real
  // package.
  main.State().isloaded = true;
  now += 0.02;
  main.SyncUpdate();
  ASSERT_EQ(waiter->checks.size(), 1u);
  // One step of 0.02 s gives 20, not 40: the time that passed in the frame without a package is
  // not made up for. The tolerance is needed because the difference of two clock values near 100
  // is not exact in floating point.
  EXPECT_NEAR(waiter->checks[0], 20, 1e-6);
}

}  // namespace
}  // namespace glimmora::camera
