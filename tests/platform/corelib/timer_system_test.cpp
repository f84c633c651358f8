// The core timer: a steady clock until the host hands its own, and back to it when that is taken away;
// its timers, which call an object's method by name once per period of that clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::corelib {
namespace {

TEST(TimerSystem, AnswersTheHostsClockWhileItHasOneAndASteadyClockOtherwise) {
  ITimerSystem& timer = runtime::Current().Get<ITimerSystem>();
  const double first = timer.GetTimevalue();
  EXPECT_GE(timer.GetTimevalue(), first) << "steady: never back";
  double host = 12.5;
  timer.SetClock([&host] { return host; });
  EXPECT_DOUBLE_EQ(timer.GetTimevalue(), 12.5);
  host = 13.0;
  EXPECT_DOUBLE_EQ(timer.GetTimevalue(), 13.0);
  timer.SetClock({});
  EXPECT_GE(timer.GetTimevalue(), first);
}

}  // namespace
}  // namespace glimmora::corelib

namespace glimmora::corelib {
namespace {

// An object whose methods count their calls (and may run an action of the test's).
struct Counting {
  value::TablePtr object = value::Table::Make();
  std::map<std::string, int> calls;
  std::function<void()> onCall;
  void Method(const std::string& name) {
    object->rawset(name, value::Value(value::MakeFunction(name, [this, name](const value::Values& args) {
                     EXPECT_FALSE(args.empty()) << "the object comes first";
                     if (!args.empty()) {
                       EXPECT_EQ(args.front().asTable(), object);
                     }
                     ++calls[name];
                     if (onCall) onCall();
                     return value::Values{};
                   })));
  }
};

class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    timer.SetClock([this] { return now; });
  }
  void TearDown() override { timer.SetClock({}); }
  // Frames `step` seconds apart until the clock reaches `until`.
  void FramesUntil(double until, double step) {
    while (now + step <= until + 1e-9) {
      now += step;
      timer.FireTimers();
    }
  }
  ITimerSystem& timer = runtime::Current().Get<ITimerSystem>();
  double now = 100;
};

TEST_F(Timers, FireOncePerPeriodOfTheClockWhateverTheFrameRate) {
  struct Case {
    double period, frameStep, until;  // until: seconds after registering
    int calls;
  } cases[] = {
      {1, 1, 5, 5},        // a frame a second
      {1, 0.03125, 5, 5},  // 32 frames a second
      {1, 0.25, 0.75, 0},  // not yet a period
      {0.5, 1, 3, 6},      // two periods a frame: caught up
      {2, 0.5, 7, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "period " << c.period << " step " << c.frameStep);
    Counting agent;
    agent.Method("Ontime");
    ASSERT_TRUE(timer.RegisterTimer(value::Value(agent.object), c.period, "Ontime"));
    FramesUntil(now + c.until, c.frameStep);
    EXPECT_EQ(agent.calls["Ontime"], c.calls);
    EXPECT_TRUE(timer.UnregisterTimer(value::Value(agent.object), "Ontime"));
  }
}

TEST_F(Timers, NeverFireAfterUnregisteringNorForAnObjectThatIsGone) {
  Counting agent, other;
  agent.Method("Ontime");
  other.Method("Ontime");
  ASSERT_TRUE(timer.RegisterTimer(value::Value(agent.object), 1, "Ontime"));
  ASSERT_TRUE(timer.RegisterTimer(value::Value(other.object), 1, "Ontime"));
  FramesUntil(now + 2, 1);
  EXPECT_TRUE(timer.UnregisterTimer(value::Value(agent.object), "Ontime"));
  EXPECT_FALSE(timer.UnregisterTimer(value::Value(agent.object), "Ontime")) << "only once";
  FramesUntil(now + 3, 1);
  EXPECT_EQ(agent.calls["Ontime"], 2);
  EXPECT_EQ(other.calls["Ontime"], 5) << "the other timer goes on";
  other.object.reset();
  FramesUntil(now + 1, 1);
  EXPECT_EQ(timer.TimerCount(), 0u) << "held weakly";
}

// A call that unregisters (an entry's Abort from its own timer) ends that timer at once, and one that
// unregisters another timer keeps it from firing later in the same pass.
TEST_F(Timers, ACallMayUnregisterItsOwnOrAnotherTimer) {
  Counting first, second;
  first.Method("Ontime");
  second.Method("Ontime");
  first.onCall = [&] {
    timer.UnregisterTimer(value::Value(first.object), "Ontime");
    timer.UnregisterTimer(value::Value(second.object), "Ontime");
  };
  ASSERT_TRUE(timer.RegisterTimer(value::Value(first.object), 1, "Ontime"));
  ASSERT_TRUE(timer.RegisterTimer(value::Value(second.object), 1, "Ontime"));
  FramesUntil(now + 4, 2);  // two periods due in the first pass
  EXPECT_EQ(first.calls["Ontime"], 1);
  EXPECT_EQ(second.calls["Ontime"], 0);
  EXPECT_EQ(timer.TimerCount(), 0u);
}

TEST_F(Timers, AStalledHostIsCaughtUpByABoundedNumberOfCalls) {
  Counting agent;
  agent.Method("Ontime");
  ASSERT_TRUE(timer.RegisterTimer(value::Value(agent.object), 1, "Ontime"));
  now += 1000;
  timer.FireTimers();
  EXPECT_EQ(agent.calls["Ontime"], ITimerSystem::kMaxCatchUp);
  FramesUntil(now + 0.5, 0.5);
  EXPECT_EQ(agent.calls["Ontime"], ITimerSystem::kMaxCatchUp) << "the gap is skipped, not replayed";
  FramesUntil(now + 0.5, 0.5);
  EXPECT_EQ(agent.calls["Ontime"], ITimerSystem::kMaxCatchUp + 1);
}

TEST_F(Timers, RefuseWhatCannotBeTimedAndLogIt) {
  Counting agent;
  agent.Method("Ontime");
  struct Case {
    const char* name;
    value::Value object;
    double period;
    std::string method;
  } cases[] = {
      {"no object", value::Value(), 1, "Ontime"},
      {"no method", value::Value(agent.object), 1, ""},
      {"zero period", value::Value(agent.object), 0, "Ontime"},
      {"negative period", value::Value(agent.object), -1, "Ontime"},
      {"no number", value::Value(agent.object), std::nan(""), "Ontime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_FALSE(timer.RegisterTimer(c.object, c.period, c.method));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RegisterTimer"));
  }
  EXPECT_EQ(timer.TimerCount(), 0u);
}

// A method that is missing or raises is logged; the other timers still run.
TEST_F(Timers, AFailingCallIsLoggedAndTheOthersStillRun) {
  Counting broken, fine;
  broken.object->rawset("Ontime",
                        value::Value(value::MakeFunction("Ontime", [](const value::Values&) -> value::Values {
                          throw std::runtime_error("boom");
                        })));
  fine.Method("Ontime");
  ASSERT_TRUE(timer.RegisterTimer(value::Value(broken.object), 1, "Ontime"));
  ASSERT_TRUE(timer.RegisterTimer(value::Value(fine.object), 1, "Missing"));
  ASSERT_TRUE(timer.RegisterTimer(value::Value(fine.object), 1, "Ontime"));
  LogCapture log;
  FramesUntil(now + 1, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no method Missing"));
  EXPECT_EQ(fine.calls["Ontime"], 1);
}

TEST_F(Timers, RegisteringAgainTakesTheNewPeriodFromNow) {
  Counting agent;
  agent.Method("Ontime");
  ASSERT_TRUE(timer.RegisterTimer(value::Value(agent.object), 1, "Ontime"));
  FramesUntil(now + 0.5, 0.5);
  ASSERT_TRUE(timer.RegisterTimer(value::Value(agent.object), 2, "Ontime"));
  EXPECT_EQ(timer.TimerCount(), 1u);
  FramesUntil(now + 1.5, 0.5);
  EXPECT_EQ(agent.calls["Ontime"], 0);
  FramesUntil(now + 0.5, 0.5);
  EXPECT_EQ(agent.calls["Ontime"], 1);
}

}  // namespace
}  // namespace glimmora::corelib
