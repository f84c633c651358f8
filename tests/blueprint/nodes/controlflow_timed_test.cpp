// "Delay" and "Do N": the nodes that run the chain behind an exec output themselves, the delay from
// its blueprint's per-frame poll, the counter within one execution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/timed_nodes.h"
#include "controlflow_support.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kCountPath;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;

// The tests drive the countdown in two ways: through whole frames with bp->Update when the tick
// chain starts the delay, or by hand with delay.Update and Poll when nothing else should touch it.
class DelayNode : public testing::FlowTest {
 protected:
  // A delay whose "Completed" reaches the trace "done" (and, when `periodic`, its own "Start" again).
  Delay& Build(const Value& duration, bool fromTick, bool periodic = false) {
    GraphDescription d;
    d.nodes.push_back({"delay", testing::Flow("delay"), {{1, duration}}});
    d.nodes.push_back({"done", kTracePath, {{1, Value("done")}}});
    d.links.push_back(Exec("delay", 1, "done"));
    if (periodic) d.links.push_back(Exec("done", 1, "delay", 1));
    if (fromTick) {
      d.nodes.push_back({"tick", testing::kTick});
      d.links.push_back(Exec("tick", 1, "delay", 1));
    } else {
      // The start node only makes the compile take in the delay; its chain does not run unless the
      // blueprint is started.
      testing::Entered(d, "delay");
    }
    return As<Delay>(Running(d), "delay");
  }
  // One frame of the blueprint without a tick chain: the frame time, then the delay poll.
  void Poll(double frame = 0.1) {
    // Set before the poll, which takes this frame time off the remaining time.
    bp->deltaTime = frame;
    bp->_RunDelayNodes();
  }
};

// The tick chain runs before the poll of its frame. Frame 1 sets 0.2 and the poll leaves 0.1;
// frame 2 leaves 0.0, which does not complete yet; the poll of frame 3 finds no time left and
// completes. The starts arriving in frames 2 and 3 change nothing because the delay is still
// counting.
TEST_F(DelayNode, StartedFromTheTickChainCompletesAtTheThirdPoll) {
  Delay& delay = Build(value::Num(0.2), true);
  bp->Start();
  const std::vector<std::optional<double>> left = {0.1, 0.0, std::nullopt};
  for (size_t frame = 0; frame < left.size(); ++frame) {
    SCOPED_TRACE(frame + 1);
    bp->Update(0.1);
    // Fatal, because the next check reads the optional.
    ASSERT_EQ(delay.duratime.has_value(), left[frame].has_value());
    if (left[frame]) {
      EXPECT_NEAR(*delay.duratime, *left[frame], 1e-12);
    }
    EXPECT_EQ(Traces().size(), frame + 1 == left.size() ? 1u : 0u);
  }
  // Completion clears the time but leaves the delay in the blueprint's poll list.
  EXPECT_TRUE(delay.NeedsDelay());
  EXPECT_EQ(bp->DelayNodeList.count(delay.uid), 1u);
}

// With no time left at the start, the poll of that same frame completes the delay, so one Update
// is enough and a negative duration acts like zero.
TEST_F(DelayNode, ADurationOfZeroOrBelowCompletesAtTheFirstPollOfTheStartingFrame) {
  for (double duration : {0.0, -1.0}) {
    SCOPED_TRACE(duration);
    Fresh();
    Build(value::Num(duration), true);
    bp->Start();
    bp->Update(0.1);
    EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("done", "nil")});
  }
}

// A step on the delay: an exec input, or a poll (0) in a frame of 0.1 s.
struct DelayCase {
  const char* name;
  std::vector<std::int64_t> steps;
  std::optional<double> left;  // the remaining time after the steps
  bool running;
};

TEST_F(DelayNode, ExecInputsAndPollsLeaveTheRemainingTime) {
  // Poll_ has its underscore because a plain Poll would hide the fixture's method that the loop
  // below calls.
  enum : std::int64_t { Poll_ = 0, Start = 1, Suspend = 2, Replay = 3, Reset = 4, Other = 9 };
  // Each row starts from 0.6 with frames of 0.1. In the resume row the poll leaves 0.5, the
  // suspend holds it, and the second start takes off the frame time still set from the last poll,
  // giving 0.4. After a reset there is nothing to resume, so a start sets the full 0.6.
  const std::vector<DelayCase> cases = {
      {"start sets the duration", {Start}, 0.6, true},
      {"a poll subtracts the frame time", {Start, Poll_}, 0.5, true},
      {"start while counting changes nothing", {Start, Poll_, Start}, 0.5, true},
      {"suspend keeps the time and stops polls", {Start, Poll_, Suspend, Poll_, Poll_}, 0.5, false},
      {"start resumes and subtracts a frame at once", {Start, Poll_, Suspend, Start}, 0.4, true},
      {"reset clears and pauses", {Start, Poll_, Reset}, std::nullopt, false},
      {"reset then start is a full countdown", {Start, Poll_, Reset, Start}, 0.6, true},
      {"an unknown input resets", {Start, Other}, std::nullopt, false},
      {"a poll before any start does nothing", {Poll_}, std::nullopt, false},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Delay& delay = Build(value::Num(0.6), false);
    // The cast gives both arms the type void, as Poll returns nothing while Update returns a
    // value.
    for (std::int64_t step : c.steps) step == Poll_ ? Poll() : (void)delay.Update(step);
    ASSERT_EQ(delay.duratime.has_value(), c.left.has_value());
    if (c.left) {
      EXPECT_NEAR(*delay.duratime, *c.left, 1e-12);
    }
    EXPECT_EQ(delay.isrunning, c.running);
    // No row polls long enough to complete, so the chain behind "Completed" must stay silent.
    EXPECT_TRUE(Traces().empty());
  }
}

// The counting source gives 1, 2, 3 and so on, one step per pull, so the remaining time tells
// which pull was taken. Each exec input pulls the duration, even when it is not used, while a poll
// does not.
TEST_F(DelayNode, ReplayRestartsFromTheDurationPulledAnew) {
  GraphDescription d;
  d.nodes.push_back({"delay", testing::Flow("delay")});
  d.nodes.push_back({"pulls", kCountPath});
  d.links.push_back(Data("pulls", 1, "delay", 1));
  testing::Entered(d, "delay");
  Delay& delay = As<Delay>(Running(d), "delay");
  delay.Update(1);  // pull 1: 1 s
  Poll();
  delay.Update(1);  // pull 2, not taken: counting goes on
  EXPECT_NEAR(*delay.duratime, 0.9, 1e-12);
  delay.Update(3);  // pull 3
  EXPECT_NEAR(*delay.duratime, 3.0, 1e-12);
  // Suspending is pull 4, which is why the replay after it gets 5.
  delay.Update(2);
  delay.Update(3);  // replay from suspended: pull 5
  EXPECT_NEAR(*delay.duratime, 5.0, 1e-12);
  EXPECT_TRUE(delay.isrunning);
}

// The poll that completes also runs the chain, which starts the delay again at 0.2; two more polls
// bring it to zero and the third fires, hence every third poll. The old countdown has to be
// cleared before the chain runs: a start while counting is ignored, and clearing afterwards would
// wipe the new time.
TEST_F(DelayNode, ACompletedChainThatStartsTheSameDelayMakesAPeriodicTimer) {
  Delay& delay = Build(value::Num(0.2), false, true);
  delay.Update(1);
  std::vector<int> fired;
  for (int poll = 1; poll <= 9; ++poll) {
    Poll();
    if (!Traces().empty()) fired.push_back(poll);
  }
  EXPECT_EQ(fired, (std::vector<int>{3, 6, 9}));
}

TEST_F(DelayNode, AStopOrAResetOfTheBlueprintClearsTheCountdown) {
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "reset");
    Fresh();
    Delay& delay = Build(value::Num(0.6), false);
    delay.Update(1);
    stop ? bp->Stop() : bp->Reset();
    EXPECT_FALSE(delay.duratime);
    EXPECT_FALSE(delay.isrunning);
  }
}

TEST_F(DelayNode, InTheEditorTheCompletedChainRecordsEachLinkItFollows) {
  SetEditor(true);
  Delay& delay = Build(value::Num(0.0), false);
  const value::TablePtr out = delay.execOutputs->rawget(1).asTable();
  const value::TablePtr link = out->rawget("links").asTable()->rawget(1).asTable();
  // Emptied after the build, so the list holds only what the completed chain records.
  bp->execLinkList.clear();
  delay.Update(1);
  Poll();
  SetEditor(false);
  EXPECT_EQ(Traces().size(), 1u);
  // A link without a "linkUid" gives -1 here.
  EXPECT_EQ(bp->execLinkList.Links(),
            std::vector<std::int64_t>{link->rawget("linkUid").asInteger().value_or(-1)});
}

class DoNNode : public testing::FlowTest {
 protected:
  // "Do N" with "N" `n` whose "Loop" reaches the trace "loop" logging "Counter" (and, when
  // `reenter`, "Exec" of the same node again).
  DoN& Build(const Value& n, bool reenter = false) {
    GraphDescription d;
    d.nodes.push_back({"don", testing::Flow("do_n"), {{1, n}}});
    d.nodes.push_back({"loop", kTracePath, {{1, Value("loop")}}});
    d.links.push_back(Exec("don", 1, "loop"));
    // The counter is pulled by each trace, so the logged lines show its value during the pass and
    // not just at the end.
    d.links.push_back(Data("don", 1, "loop", 2));
    if (reenter) d.links.push_back(Exec("loop", 1, "don", 1));
    testing::Entered(d, "don");
    return As<DoN>(Running(d), "don");
  }
  static std::vector<std::string> Loops(std::initializer_list<const char*> counters) {
    std::vector<std::string> lines;
    for (const char* counter : counters) lines.push_back(TraceLine("loop", counter));
    return lines;
  }
};

// The node runs the passes itself and returns no exec output for its caller to follow. After N = 3
// the counter stays at 3, the last pass, and input 2 sets it back to 1.
TEST_F(DoNNode, RunsTheLoopNTimesWithinOneExecutionAndKeepsTheCounter) {
  DoN& don = Build(value::Int(3));
  EXPECT_EQ(don.Update(1), std::nullopt);
  EXPECT_EQ(Traces(), Loops({"1", "2", "3"}));
  EXPECT_EQ(don.GetOutputByIndex(1), value::Int(3));
  don.Update(2);
  EXPECT_EQ(don.GetOutputByIndex(1), value::Int(1));
  EXPECT_FALSE(don.isRunning);
  bp->Stop();
  // A value other than the starting 1, so that a reset of the counter would be seen.
  don.current = 2;
  bp->Reset();
  EXPECT_EQ(don.current, 2) << "neither stop nor reset touches the counter";
}

// With N at 0 the counter is not even set back to 1: the 4 put there stays. With N at 5 but no
// link on "Loop" it stays at its initial 1 instead of counting up.
TEST_F(DoNNode, ANOfZeroOrAnUnwiredLoopRunsNothingAndKeepsTheCounter) {
  DoN& don = Build(value::Int(0));
  don.current = 4;
  don.Update(1);
  EXPECT_TRUE(Traces().empty());
  EXPECT_EQ(don.current, 4);

  Fresh();
  GraphDescription d;
  d.nodes.push_back({"don", testing::Flow("do_n"), {{1, value::Int(5)}}});
  testing::Entered(d, "don");
  DoN& unwired = As<DoN>(Running(d), "don");
  unwired.Update(1);
  EXPECT_EQ(unwired.current, 1);
}

// Each of the three passes leads back into "Exec" while the node is running. Such an arrival is
// logged and starts no nested loop, so there are three log lines and still three passes.
TEST_F(DoNNode, AnArrivalFromItsOwnLoopIsLoggedAndTheLoopCompletes) {
  DoN& don = Build(value::Int(3), true);
  don.Update(1);
  // Counted before Traces(), which clears the log.
  EXPECT_EQ(log.Count("[DoN:Update] is running"), 3u);
  EXPECT_EQ(Traces(), Loops({"1", "2", "3"}));
  EXPECT_FALSE(don.isRunning);
  don.Update(1);
  EXPECT_EQ(Traces().size(), 3u) << "a later execution runs the loop again";
}

}  // namespace
}  // namespace glimmora::blueprint
