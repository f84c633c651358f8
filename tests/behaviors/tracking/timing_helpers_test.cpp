// The frame and value timing helpers of the tracking behaviours: countdown and timer ends, the
// freezer's two ramps and its requests during them, and the value fade's status rules.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/tracking/frame_countdown.h"
#include "behaviors/tracking/frame_timer.h"
#include "behaviors/tracking/freezer.h"
#include "behaviors/tracking/value_transit.h"

namespace glimmora::behaviors::tracking {
namespace {

TEST(FrameCountdown, CountsItsTotalDownAndAZeroTotalIsFinishedAtOnce) {
  FrameCountdown fresh(3);
  EXPECT_TRUE(fresh.Finished()) << "a new countdown has nothing left";
  FrameCountdown zero(0);
  zero.Start();
  EXPECT_TRUE(zero.Finished());
  zero.Update();
  EXPECT_EQ(zero.Remaining(), 0) << "an update of a finished countdown does nothing";

  FrameCountdown three(3);
  three.Start();
  std::vector<double> progress;
  while (!three.Finished()) {
    // Progress is read before Update, so the list starts at 0.0. It does not contain 1.0, because
    // the loop ends as soon as nothing remains.
    progress.push_back(three.Progress());
    three.Update();
  }
  // The comparison is exact, so the expected values are written as 1 - remaining / total to round
  // the same way. A plain 1.0 / 3.0 could differ in the last bit.
  EXPECT_EQ(progress, (std::vector<double>{0.0, 1.0 - 2.0 / 3.0, 1.0 - 1.0 / 3.0}));
  three.Start();
  three.Update();
  three.SetCount(10);
  EXPECT_EQ(three.Remaining(), 2) << "a new total leaves a running countdown's remainder";
  EXPECT_EQ(three.GetCount(), 10);
}

TEST(FrameTimer, AnOvershootEndsAtExactlyZeroWithProgressOne) {
  FrameTimer timer(0.5);
  EXPECT_TRUE(timer.Finished());
  timer.Start();
  timer.Update(0.3);
  EXPECT_FALSE(timer.Finished());
  // 0.3 of 0.5 s is 0.6. The second step of 0.3 would leave -0.1, but the remainder stops at zero,
  // so the checks after it can compare exactly.
  EXPECT_DOUBLE_EQ(timer.Progress(), 0.6);
  timer.Update(0.3);
  EXPECT_EQ(timer.Remaining(), 0.0);
  EXPECT_TRUE(timer.Finished());
  EXPECT_EQ(timer.Progress(), 1.0);
  timer.ResetTime(2.0);
  EXPECT_TRUE(timer.Finished()) << "a reset stops the timer";
  EXPECT_EQ(timer.GetTime(), 2.0);
}

// Runs a freezer over frames: on each frame the request (if any), Process of a weight of 1, Update.
std::vector<double> RunFreezer(Freezer& freezer, const std::vector<std::optional<bool>>& requests) {
  std::vector<double> out;
  for (const std::optional<bool>& request : requests) {
    // An empty request means that Freeze is not called on this frame, which is not the same as a
    // request of false.
    if (request) freezer.Freeze(*request);
    // The weight is set to 1 again on each frame, so the result of Process is the factor itself
    // and factors do not multiply up from frame to frame.
    std::map<std::string, double> weights{{"w", 1.0}};
    out.push_back(freezer.Process(weights).at("w"));
    freezer.Update();
  }
  return out;
}

// Only the first frame carries the request and the others are empty. The count must be at least 1,
// since frames[0] is written without a check.
std::vector<std::optional<bool>> Frames(std::optional<bool> first, int count) {
  std::vector<std::optional<bool>> frames(static_cast<std::size_t>(count));
  frames[0] = first;
  return frames;
}

void ExpectFactors(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
  // A fatal assertion needs a function that returns void, and it leaves only this helper. It also
  // keeps the loop from reading past the end of a shorter result.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " frame " << i;
}

TEST(Freezer, RampsDownAndUpOverTenFramesAndHonoursRequestsDuringTheRamps) {
  // The frame of the request still gives the old factor, ten frames then run from 1.0 down to 0.1,
  // and 0.0 follows from index 11. The unfreeze ramp mirrors this from 0.0 up to 0.9, then 1.0.
  // Thirteen frames thus include two at the end value.
  const std::vector<double> freezeRamp = {1.0, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0, 0.0};
  const std::vector<double> unfreezeRamp = {0.0, 0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
  {
    Freezer freezer(3);  // the count is ignored: ten frames
    ExpectFactors(RunFreezer(freezer, Frames(true, 13)), freezeRamp, "freeze from rest");
    EXPECT_EQ(freezer.GetState(), Freezer::FREEZED);
    ExpectFactors(RunFreezer(freezer, Frames(true, 2)), {0.0, 0.0}, "a freeze while frozen");
    ExpectFactors(RunFreezer(freezer, Frames(false, 13)), unfreezeRamp, "unfreeze");
    ExpectFactors(RunFreezer(freezer, Frames(false, 2)), {1.0, 1.0}, "an unfreeze at rest");
  }
  {
    Freezer freezer;
    RunFreezer(freezer, Frames(true, 13));
    RunFreezer(freezer, Frames(false, 4));  // into the unfreeze ramp (0.0, 0.1, 0.2 done)
    // The new ramp does not continue from the current factor: the unfreeze had come to 0.2, and
    // the next frame is back at 1.0.
    ExpectFactors(RunFreezer(freezer, Frames(true, 13)), freezeRamp, "a freeze during the unfreeze ramp");
  }
  {
    Freezer freezer;
    RunFreezer(freezer, Frames(true, 4));  // into the freeze ramp
    // The same the other way round: after 0.8 in the freeze ramp the factor drops to 0.0 and
    // climbs from there.
    ExpectFactors(RunFreezer(freezer, Frames(false, 13)), unfreezeRamp, "an unfreeze during the freeze ramp");
  }
  {
    Freezer freezer;
    // The last request before Update counts: a freeze then an unfreeze on one frame unfreezes (the
    // weights 0 on that frame, then the unfreeze ramp).
    freezer.Freeze(true);
    ExpectFactors(RunFreezer(freezer, {false, std::nullopt}), {0.0, 0.0}, "the last request of a frame");
    EXPECT_EQ(freezer.GetState(), Freezer::UNFREEZED);
  }
}

using Values = ValueTransit::Values;

double ValueOf(const ValueTransit& t, const std::string& key) {
  // No step expects a negative value, so -1 makes an absent key fail the comparison instead of
  // throwing.
  return t.ValueOf(key).value_or(-1.0);
}

TEST(ValueTransit, FadesOnlyAfterAStartFrameAndRunsAFadeToItsEnd) {
  struct Step {
    TransitStatus status;
    double input;
    double want;
  };
  using S = TransitStatus;
  // The steps of a case run on one transit, so what a step gives depends on those before it. In
  // the last case the START inputs of 1.0 are passed over while the fade goes through 0.75, 0.5,
  // 0.25 and 0.0, and the next one is followed again.
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  // Frames of 0.125 s over a 0.5 s fade.
  const std::vector<Case> cases = {
      {"start and end follow their input", {{S::START, 0.4, 0.4}, {S::END, 0.6, 0.6}, {S::START, 0.2, 0.2}}},
      {"transit after start fades to 0",
       {{S::START, 0.8, 0.8},
        {S::TRANSIT, 0.8, 0.8},
        {S::TRANSIT, 0.8, 0.6},
        {S::TRANSIT, 0.8, 0.4},
        {S::TRANSIT, 0.8, 0.2},
        {S::TRANSIT, 0.8, 0.0},
        {S::TRANSIT, 0.9, 0.0},
        {S::START, 0.9, 0.9}}},
      {"transit right after end starts no fade",
       {{S::END, 0.7, 0.7}, {S::TRANSIT, 0.3, 0.7}, {S::TRANSIT, 0.2, 0.7}, {S::START, 0.5, 0.5}}},
      {"a start during a fade does not stop it",
       {{S::START, 1.0, 1.0},
        {S::TRANSIT, 1.0, 1.0},
        {S::START, 1.0, 0.75},
        {S::START, 1.0, 0.5},
        {S::START, 1.0, 0.25},
        {S::START, 1.0, 0.0},
        {S::START, 1.0, 1.0}}},
  };
  for (const Case& c : cases) {
    ValueTransit transit(0.5);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      // The first TRANSIT after a START still gives the start value. Each later frame takes off
      // 0.125 / 0.5, a quarter of it: 0.8, 0.6, 0.4, 0.2, 0.0. More TRANSIT frames stay at 0.0
      // whatever their input, until a START.
      transit.UpdateValue(0.125, s.status, Values{{"a", s.input}});
      EXPECT_NEAR(ValueOf(transit, "a"), s.want, 1e-12) << c.name << " frame " << i;
    }
  }
}

TEST(ValueTransit, AFadeGoesToTheEndValuesOrTheDefaultAndKeepsOtherKeysPairs) {
  ValueTransit transit(1.0);
  const Values end{{"a", 0.5}};
  // "a" has an end value of 0.5. "b" is not among the end values, so it fades to the default of
  // 0.25.
  transit.Start(Values{{"a", 1.0}, {"b", 1.0}}, &end, 0.25);
  transit.Update(1.0);
  EXPECT_DOUBLE_EQ(ValueOf(transit, "a"), 0.5);
  EXPECT_DOUBLE_EQ(ValueOf(transit, "b"), 0.25);
  EXPECT_TRUE(transit.Finished());
  // A fade of "a" alone keeps "b"'s pair, which the next update writes again.
  transit.Start(Values{{"a", 0.0}});
  transit.Update(0.5);
  EXPECT_DOUBLE_EQ(ValueOf(transit, "a"), 0.0);
  // "b" still has its pair 1.0 to 0.25, and the new fade is halfway: 1.0 - 0.75 x 0.5 = 0.625. Its
  // value therefore goes back up from the 0.25 it had reached.
  EXPECT_DOUBLE_EQ(ValueOf(transit, "b"), 0.625);
  transit.SetValue(Values{{"c", 3.0}});
  // SetValue replaces the whole set and does not merge into it, so "a" and "b" are gone.
  EXPECT_EQ(transit.GetValue().size(), 1u);
}

}  // namespace
}  // namespace glimmora::behaviors::tracking
