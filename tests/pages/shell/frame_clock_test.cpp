// The pages' frame clock on a timer driven by hand: the step each policy answers, and the rate line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/shell/frame_clock.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {
namespace {

// Runs the frame clock on a timer whose time is the member `now`, so a test decides how much time
// lies between two steps. One test plays tables of actions against each policy and checks the
// answered steps. The other two let steps add up to and past five seconds and read the rate line
// from a log capture. A test moves `now` first and then calls the clock, since the clock learns of
// time only through the timer.
class FrameClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  }

  runtime::Runtime& runtime = runtime::Current();
  double now = 0;
};

enum class Do { Step, Restart, Initialize };

struct Action {
  // The time moves before Initialize and Restart too, not only before a Step.
  double advance;  // seconds the timer moves before the action
  Do what;
  // Rows for Initialize and Restart carry a 0 here that is not compared with anything.
  double step;  // what a Step answers
};

struct ClockCase {
  const char* name;
  ClockPolicy policy;
  std::vector<Action> actions;
};

TEST_F(FrameClockTest, EachPolicyAnswersItsStep) {
  // Worked through for the gift case with a new Initialize: steps at 0 and 0.1 s, Initialize at
  // 0.15 s, then a step at 0.25 s answers 0.25 - 0.1 = 0.15, measured from the last step.
  // Initialize comes again at 3.25 s, and the step at that same moment sees 3 s and answers the
  // cap, 0.2. The threshold policy differs: from 0.1 s on, the step is replaced by 0.03 instead of
  // being cut to the limit.
  const std::vector<ClockCase> cases{
      {"gift: the first step is 0", ClockPolicy::Gift, {{0, Do::Initialize, 0}, {0.5, Do::Step, 0}}},
      {"gift: 0.5 s becomes 0.2", ClockPolicy::Gift, {{0, Do::Step, 0}, {0.5, Do::Step, 0.2}}},
      {"gift: 0.2 s stays 0.2", ClockPolicy::Gift, {{0, Do::Step, 0}, {0.2, Do::Step, 0.2}}},
      {"gift: 0.15 s passes", ClockPolicy::Gift, {{0, Do::Step, 0}, {0.15, Do::Step, 0.15}}},
      {"gift: after a restart 0",
       ClockPolicy::Gift,
       {{0, Do::Step, 0},
        {0.1, Do::Step, 0.1},
        {0, Do::Restart, 0},
        {0.1, Do::Step, 0},
        {0.05, Do::Step, 0.05}}},
      {"gift: a new Initialize keeps the last step's time",
       ClockPolicy::Gift,
       {{0, Do::Initialize, 0},
        {0, Do::Step, 0},
        {0.1, Do::Step, 0.1},
        {0.05, Do::Initialize, 0},
        {0.1, Do::Step, 0.15},
        {3, Do::Initialize, 0},
        {0, Do::Step, 0.2}}},
      {"threshold: 0.0999 s passes",
       ClockPolicy::Threshold,
       {{0, Do::Initialize, 0}, {0.0999, Do::Step, 0.0999}}},
      {"threshold: 0.1 s becomes 0.03",
       ClockPolicy::Threshold,
       {{0, Do::Initialize, 0}, {0.1, Do::Step, 0.03}}},
      {"threshold: 2 s becomes 0.03", ClockPolicy::Threshold, {{0, Do::Initialize, 0}, {2, Do::Step, 0.03}}},
      {"unclamped: 3 s passes whole", ClockPolicy::Unclamped, {{0, Do::Initialize, 0}, {3, Do::Step, 3}}},
      {"unclamped: begintime is taken at Initialize",
       ClockPolicy::Unclamped,
       {{0, Do::Step, 0}, {7, Do::Initialize, 0}, {0.5, Do::Step, 0.5}}},
      {"demo: 3 s passes whole", ClockPolicy::Demo, {{0, Do::Initialize, 0}, {3, Do::Step, 3}}},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set back before the clock is built, so that no case begins at the time the one before it
    // reached.
    now = 0;
    FrameClock clock(runtime.Get<corelib::ITimerSystem>(), c.policy);
    for (std::size_t i = 0; i < c.actions.size(); ++i) {
      const Action& action = c.actions[i];
      now += action.advance;
      switch (action.what) {
        case Do::Initialize:
          clock.Initialize();
          break;
        case Do::Restart:
          clock.Restart();
          break;
        case Do::Step:
          // `now` is a running sum of decimal fractions, and a step is a difference of such sums,
          // so exact equality could fail on rounding.
          EXPECT_NEAR(clock.Step(), action.step, 1e-9) << "action " << i;
          break;
      }
    }
  }
}

// How many lines of the capture start with the text.
std::size_t LinesStarting(const corelib::LogCapture& log, const std::string& text) {
  std::size_t count = 0;
  // With position 0, rfind can match only at the start of the line, and the comparison adds 1 or
  // 0.
  for (const corelib::LogCapture::Line& line : log.Lines()) count += line.text.rfind(text, 0) == 0;
  return count;
}

TEST_F(FrameClockTest, TheRateLineComesOnTheFirstStepPastFiveSeconds) {
  // Steps of 0.3 s: 16 of them make 4.8 s, the 17th 5.1 s; the gift clock counts the whole step
  // although it answers 0.2.
  for (const ClockPolicy policy : {ClockPolicy::Threshold, ClockPolicy::Gift, ClockPolicy::Unclamped}) {
    SCOPED_TRACE(static_cast<int>(policy));
    now = 0;
    FrameClock clock(runtime.Get<corelib::ITimerSystem>(), policy);
    clock.Initialize();
    clock.Restart();
    clock.Step();  // takes begintime (0 s for every policy)
    // The step just taken must not count towards the rate. With both counters at zero, the loop
    // and the step after it make exactly 17 frames in 5.1 s.
    clock.cumtime = 0;
    clock.fps = 0;
    corelib::LogCapture log;
    for (int i = 1; i <= 16; ++i) {
      now += 0.3;
      clock.Step();
    }
    EXPECT_EQ(LinesStarting(log, "logic fps"), 0u);
    now += 0.3;
    clock.Step();
    EXPECT_TRUE(log.Contains("logic fps 3.3333333333333")) << "17 / 5.1 in at most 14 digits";
    // The check above would also match a longer number, as it looks for a part of the text. One
    // more 3 would be the 15th digit, so its absence is what proves the limit of 14.
    EXPECT_FALSE(log.Contains("logic fps 3.33333333333333"));
    EXPECT_EQ(LinesStarting(log, "logic fps"), 1u);
    // Both sums begin again once the line is written, so the next rate covers only the frames
    // after it.
    EXPECT_DOUBLE_EQ(clock.cumtime, 0);
    EXPECT_DOUBLE_EQ(clock.fps, 0);
  }
}

TEST_F(FrameClockTest, ExactlyFiveSecondsLogNothingAndTheDemoWritesFps) {
  struct RateCase {
    ClockPolicy policy;
    const char* line;
  };
  for (const RateCase& c :
       {RateCase{ClockPolicy::Threshold, "logic fps "}, RateCase{ClockPolicy::Demo, "FPS "}}) {
    SCOPED_TRACE(c.line);
    FrameClock clock(runtime.Get<corelib::ITimerSystem>(), c.policy);
    clock.Initialize();
    corelib::LogCapture log;
    // 2.5 has an exact binary form, so two steps sum to exactly 5 and rounding cannot push them
    // past the limit. The third makes 3 frames in 7.5 s, which is 0.4. The threshold policy
    // reaches the same rate, so it too sums the whole 2.5 s and not the 0.03 it answers.
    now += 2.5;
    clock.Step();
    now += 2.5;
    clock.Step();
    EXPECT_TRUE(log.Lines().empty()) << "a sum of exactly 5 s is not past 5 s";
    now += 2.5;
    clock.Step();
    EXPECT_EQ(LinesStarting(log, c.line), 1u);
    EXPECT_TRUE(log.Contains(std::string(c.line) + "0.4"));
  }
}

}  // namespace
}  // namespace glimmora::pages::shell
