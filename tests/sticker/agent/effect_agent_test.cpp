// EffectAgent over a recording element: the calls each state event makes, delays, lasting times and
// fades counted in logic frames, and what the agent reports to the transitions.
#include "sticker/agent/effect_agent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/runtime.h"
#include "sticker/support/recording_element.h"
#include "testing/runtime_per_test.h"

namespace glimmora::sticker {
namespace {

using testing::RecordingElement;

// Members are built in declaration order, which the agent relies on: the runtime comes first, and
// the element exists before the agent takes it.
class AgentTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  std::shared_ptr<RecordingElement> element = std::make_shared<RecordingElement>();
  EffectAgent agent{element, "part"};
  HeadState head;

  // An object without values still applies a trigger, unlike a null pointer. Each call makes a new
  // object, which matters because Trigger takes the delay out of the one it is given.
  static TriggerArgsPtr Args(std::optional<double> delay = {}, std::optional<double> lasting = {},
                             std::optional<double> fading = {}, std::optional<double> loop = {}) {
    auto args = std::make_shared<TriggerArgs>();
    args->delay = delay;
    args->lasting = lasting;
    args->fading = fading;
    args->loop = loop;
    return args;
  }
  void Step(double seconds, int times = 1) {
    for (int i = 0; i < times; ++i) agent.Update(seconds, head);
  }
  // Puts the agent into a state and forgets the calls and the report that took.
  void Start(const char* state) {
    agent.Trigger(state, Args());
    // Called to use up the pending report; otherwise the test's first TestTrigger would answer
    // this change.
    agent.TestTrigger();
    element->Clear();
  }
};

TEST(AgentStates, DisplayAndPlayStatesNameTheState) {
  EXPECT_EQ(getTriggerFromState(DISP_STATE_HIDE, PLAY_STATE_STOP), AgentState::Invisible);
  EXPECT_EQ(getTriggerFromState(DISP_STATE_HIDE, PLAY_STATE_START), AgentState::Invisible);
  EXPECT_EQ(getTriggerFromState(DISP_STATE_SHOW, PLAY_STATE_STOP), AgentState::Paused);
  EXPECT_EQ(getTriggerFromState(DISP_STATE_SHOW, PLAY_STATE_START), AgentState::Playing);
  // Holds only while the name table has the order of the AgentState values, so a new state must go
  // to the same place in both.
  for (std::size_t i = 0; i < kAgentStateNames.size(); ++i)
    EXPECT_EQ(StateFromName(kAgentStateNames[i]), static_cast<AgentState>(i));
  EXPECT_EQ(StateFromName("Playing"), std::nullopt);
}

struct SequenceCase {
  const char* event;
  const char* from;  // the state the agent is in first
  const char* ops;
  const char* state;
  bool startResuming;  // the flags the element's calls saw
  bool stopPausing;
  bool stopSeeksFirst;
};

class AgentSequence : public AgentTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AgentSequence, EventMakesItsCallsInOrderAndReadsItsState) {
  const SequenceCase& c = GetParam();
  Start(c.from);
  agent.Trigger(c.event, Args());
  EXPECT_EQ(element->Ops(), c.ops);
  EXPECT_EQ(agent.GetStateName(), c.state);
  if (const auto* start = element->Last("Start")) {
    EXPECT_EQ(start->args.isResuming, c.startResuming);
  }
  if (const auto* stop = element->Last("Stop")) {
    EXPECT_EQ(stop->args.isPausing, c.stopPausing);
    EXPECT_EQ(stop->args.seekToFirstOnResume, c.stopSeeksFirst);
  }
  // A change is reported once; staying in the state reports nothing.
  const bool changed = std::string(c.state) != c.from;
  EXPECT_EQ(agent.TestTrigger().has_value(), changed);
  EXPECT_FALSE(agent.TestTrigger().has_value());
}

// A seek state ends shown and stopped, exactly like paused, which is why jump, going by display
// and play state, turns first_frame into paused. The event and the starting state form the test
// name, so each pair may appear only once.
INSTANTIATE_TEST_SUITE_P(
    Events, AgentSequence,
    ::testing::Values(SequenceCase{"playing", "invisible", "Show Start", "playing", true, false, false},
                      SequenceCase{"invisible", "playing", "Stop Hide", "invisible", false, false, false},
                      SequenceCase{"paused", "playing", "Stop Show", "paused", false, true, false},
                      SequenceCase{"first_frame", "invisible", "SeekToFirst Start Stop Show", "first_frame",
                                   false, true, false},
                      SequenceCase{"last_frame", "playing", "SeekToLast Start Stop Show", "last_frame", false,
                                   true, true},
                      SequenceCase{"middle_frame", "paused", "SeekToMiddle Start Stop Show", "middle_frame",
                                   false, true, false},
                      // Again in the same state: the calls run again, nothing is reported.
                      SequenceCase{"playing", "playing", "Show Start", "playing", true, false, false},
                      // No state: no calls, but the state is read anew, so a seek state reads "paused".
                      SequenceCase{"jump", "playing", "", "playing", false, false, false},
                      SequenceCase{"jump", "first_frame", "", "paused", false, false, false}),
    [](const auto& info) { return std::string(info.param.event) + "_from_" + info.param.from; });

TEST_F(AgentTest, TriggerWithoutArgumentsIsIgnored) {
  agent.Trigger("playing", nullptr);
  EXPECT_EQ(element->Ops(), "");
  EXPECT_EQ(agent.GetState(), AgentState::Invisible);
  EXPECT_FALSE(agent.TestTrigger());
}

// FirstFrame and Paused are both shown and stopped but count as different states, so going from
// one to the other is reported.
TEST_F(AgentTest, SeekStateRepeatedReportsOnceAndPausedAfterItReportsPaused) {
  agent.Trigger("first_frame", Args());
  agent.Trigger("first_frame", Args());
  EXPECT_EQ(agent.TestTrigger(), AgentState::FirstFrame);
  EXPECT_FALSE(agent.TestTrigger());
  agent.Trigger("paused", Args());
  EXPECT_EQ(agent.TestTrigger(), AgentState::Paused);
}

// Twenty logic frames make a second, so 40 frames are 2.0 s. With steps of 0.5 the fourth update
// reaches that; with 0.03, 66 updates give 1.98 and the 67th gives 2.01. Until then the trigger
// waits in the queue, its delay held in seconds.
TEST_F(AgentTest, DelayOfFortyFramesAppliesOnceTwoSecondsOfFrameTimeHavePassed) {
  struct Case {
    double step;
    int updatesBefore;  // updates after which nothing has changed yet
  } cases[] = {{0.5, 3}, {0.1, 19}, {0.03, 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    auto element = std::make_shared<RecordingElement>();
    EffectAgent delayed(element, "part");
    auto args = Args(40);
    delayed.Trigger("playing", args);
    EXPECT_FALSE(args->delay.has_value());  // the queued trigger carries no delay any more
    ASSERT_EQ(delayed.pendingQueue().size(), 1u);
    EXPECT_DOUBLE_EQ(delayed.pendingQueue()[0].delay, 2.0);
    for (int i = 0; i < c.updatesBefore; ++i) delayed.Update(c.step, head);
    EXPECT_EQ(delayed.GetState(), AgentState::Invisible);
    EXPECT_FALSE(delayed.TestTrigger());
    EXPECT_EQ(element->StateOps(), "");
    delayed.Update(c.step, head);
    EXPECT_EQ(delayed.GetState(), AgentState::Playing);
    EXPECT_EQ(delayed.TestTrigger(), AgentState::Playing);
    EXPECT_TRUE(delayed.pendingQueue().empty());
  }
}

// Ten frames are 0.5 s, reached by the second step. Both triggers then fall due in one update:
// paused makes Stop Show, playing makes Show Start, and the report of paused is replaced before it
// is asked for.
TEST_F(AgentTest, EqualDelaysApplyInArrivalOrderAndOnlyTheLastIsReported) {
  agent.Trigger("paused", Args(10));
  agent.Trigger("playing", Args(10));
  Step(0.25);
  EXPECT_EQ(element->StateOps(), "");
  Step(0.25);
  EXPECT_EQ(element->StateOps(), "Stop Show Show Start");
  EXPECT_EQ(agent.TestTrigger(), AgentState::Playing);
  EXPECT_FALSE(agent.TestTrigger());
}

// The direct trigger acts at once but leaves the queue alone, so the older trigger still has the
// last word after 0.5 s.
TEST_F(AgentTest, LaterTriggersDoNotWithdrawADelayedOne) {
  agent.Trigger("playing", Args(10));
  agent.Trigger("paused", Args());
  EXPECT_EQ(agent.GetState(), AgentState::Paused);
  Step(0.5);
  EXPECT_EQ(agent.GetState(), AgentState::Playing);
}

// Twenty frames are 1 s, so the fourth step of 0.25 ends the pause. The return is a resuming Start
// with no loop count, and the lasting time is cleared so that it cannot run out again.
TEST_F(AgentTest, PausedWithLastingTwentyAfterPlayingResumesOneSecondLater) {
  Start("playing");
  agent.Trigger("paused", Args({}, 20));
  Step(0.25, 3);
  EXPECT_EQ(agent.GetState(), AgentState::Paused);
  Step(0.25);
  EXPECT_EQ(agent.GetState(), AgentState::Playing);
  const auto* start = element->Last("Start");
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->args.isResuming);
  EXPECT_FALSE(start->args.loop.has_value());
  EXPECT_FALSE(agent.stateLasting().has_value());
}

TEST_F(AgentTest, LastingReturnsToTheStateThePreviousStatesName) {
  struct Case {
    const char* before;
    const char* with;
    const char* after;
  } cases[] = {{"invisible", "paused", "invisible"},
               {"playing", "invisible", "playing"},
               {"playing", "first_frame", "playing"},
               {"invisible", "last_frame", "invisible"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.with);
    auto element = std::make_shared<RecordingElement>();
    EffectAgent lasting(element, "part");
    lasting.Trigger(c.before, Args());
    lasting.Trigger(c.with, Args({}, 2));
    EXPECT_EQ(lasting.GetStateName(), c.with);
    // Two frames are 0.1 s, which this single update uses up.
    lasting.Update(0.1, head);
    EXPECT_EQ(lasting.GetStateName(), c.after);
  }
}

TEST_F(AgentTest, LastingCountsOnlyWhileStopped) {
  agent.Trigger("playing", Args({}, 100));
  // Ten seconds pass here, twice the 5 s that 100 frames allow, and the agent still plays: lasting
  // time does not run while playing. What ends it below is the element reporting that it finished.
  Step(0.5, 20);
  EXPECT_EQ(agent.GetState(), AgentState::Playing);
  element->finished = true;
  Step(0.05);
  EXPECT_EQ(agent.GetState(), AgentState::Invisible);
}

// The fade lasts 10 / 20 = 0.5 s, so the value changes by -1 / 0.5 = -2 a second. Hide is held
// back until the fade is over, and with the element shown but stopped the agent reads as paused
// meanwhile.
TEST_F(AgentTest, FadeOutOfTenFramesTakesHalfASecondShownAndPaused) {
  Start("playing");
  agent.Trigger("invisible", Args({}, {}, 10));
  EXPECT_EQ(element->StateOps(), "Stop SetFade");
  const auto* first = element->Last("SetFade");
  ASSERT_TRUE(first->hadArgs);
  EXPECT_EQ(first->value, 1.0);
  EXPECT_EQ(first->args.initialFading, 1.0);
  EXPECT_EQ(first->args.deltaFading, -2.0);
  EXPECT_EQ(agent.GetState(), AgentState::Paused);
  EXPECT_EQ(agent.currDispState(), DISP_STATE_SHOW);
  element->Clear();
  // Each 0.125 s takes off 0.25. Five updates set only four values: the first stands at the start
  // of the fade, where the 1.0 from the trigger still holds.
  Step(0.125, 5);  // 0 .. 0.5 s into the fade
  EXPECT_EQ(element->Fades(), (std::vector<double>{0.75, 0.5, 0.25, 0.0}));
  EXPECT_EQ(agent.GetState(), AgentState::Paused);
  element->Clear();
  // The update after the fade's end carries out the hide, now without a fading time, so no new
  // fade begins. The value goes back to 1.0 because a later Show without a fade sets none and
  // would stay at 0.0.
  Step(0.125);
  EXPECT_EQ(agent.GetState(), AgentState::Invisible);
  EXPECT_EQ(element->StateOps(), "Stop Hide SetFade");
  EXPECT_FALSE(element->Last("Hide")->args.fading.has_value());
  EXPECT_FALSE(element->Last("SetFade")->hadArgs);
  EXPECT_EQ(element->Last("SetFade")->value, 1.0);
}

// The 0.0 has to arrive before Show, or the element would first appear at its old value. Unlike
// with a fade-out, the new state holds from the start: the agent reads as playing while the value
// climbs by 0.125 * 2 = 0.25 a step.
TEST_F(AgentTest, FadeInSetsZeroBeforeShowThenRisesByFrameTimeOverFadeLength) {
  agent.Trigger("playing", Args({}, {}, 10));
  EXPECT_EQ(element->StateOps(), "SetFade Show Start");
  const TriggerArgs& first = element->calls.front().args;
  EXPECT_EQ(element->calls.front().value, 0.0);
  EXPECT_EQ(first.initialFading, 0.0);
  EXPECT_EQ(first.deltaFading, 2.0);
  EXPECT_EQ(agent.GetState(), AgentState::Playing);
  element->Clear();
  Step(0.125, 6);
  EXPECT_EQ(element->Fades(), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
  EXPECT_FALSE(agent.stateFading().has_value());
}

// The element is advanced first and asked afterwards, so the end is noticed in the same update.
// The report of playing is taken before that, which leaves invisible as the only one.
TEST_F(AgentTest, FinishedElementTurnsInvisibleInTheSameUpdateReportedOnce) {
  agent.Trigger("playing", Args({}, {}, {}, 3));
  EXPECT_EQ(element->Last("Start")->args.loop, 3.0);
  EXPECT_EQ(agent.TestTrigger(), AgentState::Playing);
  element->Clear();
  element->finished = true;
  Step(0.05);
  EXPECT_EQ(element->Ops(), "Update Finished Stop Hide");
  EXPECT_EQ(agent.GetState(), AgentState::Invisible);
  EXPECT_EQ(agent.TestTrigger(), AgentState::Invisible);
  EXPECT_FALSE(agent.TestTrigger());
}

// Each Start clears the record, so the first two steps leave no trace and only the paused one is
// compared: the element is still updated, but with 0 seconds instead of 0.05.
TEST_F(AgentTest, StoppedElementAdvancesByNothing) {
  Step(0.05);
  Start("playing");
  Step(0.05);
  Start("paused");
  Step(0.05);
  std::vector<double> steps;
  for (const auto& c : element->calls)
    if (c.op == "Update") steps.push_back(c.value);
  EXPECT_EQ(steps, (std::vector<double>{0.0}));
  EXPECT_EQ(element->Ops(), "Update");  // a paused element is not asked whether it finished
}

// SetShow(false) leaves the display state alone, so the agent still counts as shown and the
// SetShow(true) after it gets through.
TEST_F(AgentTest, SetShowReachesTheElementOnlyWhileShownAndChangesNoState) {
  agent.SetShow(true);
  EXPECT_EQ(element->Ops(), "");
  Start("playing");
  agent.SetShow(false);
  agent.SetShow(true);
  EXPECT_EQ(element->Ops(), "SetShow(false) SetShow(true)");
  EXPECT_EQ(agent.GetState(), AgentState::Playing);
  EXPECT_FALSE(agent.TestTrigger());
  Start("invisible");
  agent.SetShow(true);
  EXPECT_EQ(element->Ops(), "");
}

TEST_F(AgentTest, AgentAnswersItsOwnNameAndPassesTheRestToTheElement) {
  EXPECT_EQ(agent.getAsset("part"), &agent);
  EXPECT_EQ(agent.getAsset("other"), nullptr);
  EXPECT_EQ(agent.GetEffectObj(), element);
  // These calls are passed on although the agent is still invisible, so unlike SetShow they do not
  // depend on the element being shown.
  agent.SeekToMiddle();
  agent.Destroy();
  agent.ReleaseResource();
  EXPECT_EQ(element->Ops(), "SeekToMiddle Destroy ReleaseResource");
}

}  // namespace
}  // namespace glimmora::sticker
