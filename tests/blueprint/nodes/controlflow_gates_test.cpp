// "Do Once", "Flip Flop", "Gate" and "Go If Flip": which executions go on, and along which output,
// and what a blueprint's stop and reset leave of their state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/gate_nodes.h"
#include "controlflow_support.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphDescription;
using value::Value;

// The branch an execution answered, 0 for none.
std::int64_t Went(BlueNode::Branch branch) {
  return branch.value_or(0);
}

// The tests call Update with an exec input number and compare the branch it answers, so a node's
// state is followed from one call to the next without any node behind it.
class GateNodes : public testing::FlowTest {
 protected:
  // One node of `file` with its input literals, entered on every exec input it has.
  template <class T>
  T& Placed(const char* file, std::map<std::int64_t, Value> literals = {}, std::int64_t execInputs = 1) {
    GraphDescription d;
    d.nodes.push_back({"node", testing::Flow(file), std::move(literals)});
    for (std::int64_t input = 1; input <= execInputs; ++input) testing::Entered(d, "node", input);
    return As<T>(Running(d), "node");
  }
};

// A sequence of exec inputs and the branch each answers.
struct Step {
  // Number of the exec input, counted from 1.
  std::int64_t input;
  // The output that goes on, or 0 when the execution ends at the node.
  std::int64_t went;
};
struct SequenceCase {
  const char* name;
  // Given to the node as literal 1, its "Start Closed" input.
  bool startClosed;
  std::vector<Step> steps;
};

TEST_F(GateNodes, DoOnceLetsOneExecutionThroughUntilReset) {
  // The values are the node's exec input numbers, as Update takes them.
  enum : std::int64_t { Exec = 1, Reset = 2 };
  // Steps share one node, so each depends on those before it. In the third case the reset comes
  // before any execution, and the first Exec must not close the node again by reading Start Closed
  // late. In the last case input 7 must leave the one free execution unused.
  const std::vector<SequenceCase> cases = {
      {"open at the start", false, {{Exec, 1}, {Exec, 0}, {Reset, 0}, {Exec, 1}, {Exec, 0}}},
      {"closed at the start", true, {{Exec, 0}, {Exec, 0}, {Reset, 0}, {Exec, 1}, {Exec, 0}}},
      {"a reset before the first exec opens it", true, {{Reset, 0}, {Exec, 1}}},
      {"an unknown input does nothing", false, {{7, 0}, {Exec, 1}}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    DoOnce& node = Placed<DoOnce>("do_once", {{1, value::Bool(c.startClosed)}});
    for (const Step& step : c.steps) EXPECT_EQ(Went(node.Update(step.input)), step.went) << step.input;
  }
}

TEST_F(GateNodes, DoOnceReadsStartClosedAgainAfterAStopOrAReset) {
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "reset");
    Fresh();
    DoOnce& node = Placed<DoOnce>("do_once");
    EXPECT_EQ(Went(node.Update(1)), 1);
    // Either call lets "Do Once" through again, unlike the flip-flop and the gate below, which
    // keep their state over a stop.
    stop ? bp->Stop() : bp->Reset();
    EXPECT_EQ(Went(node.Update(1)), 1);
    // The refusal shows that the node was made ready for one more execution and not simply left
    // open.
    EXPECT_EQ(Went(node.Update(1)), 0);
  }
}

TEST_F(GateNodes, FlipFlopAlternatesAndSaysWhichOutputFired) {
  FlipFlop& node = Placed<FlipFlop>("flip_flop");
  // Three executions end on A, so the one after the stop tells the two behaviours apart: 2 if the
  // alternation was kept, 1 if it had started again.
  for (std::int64_t expected : {1, 2, 1}) {
    EXPECT_EQ(Went(node.Update(1)), expected);
    EXPECT_EQ(node.GetOutputByIndex(1), value::Bool(expected == 1));
  }
  bp->Stop();
  EXPECT_EQ(node.GetOutputByIndex(1), Value()) << "empty until the next execution";
  EXPECT_EQ(Went(node.Update(1)), 2) << "a stop keeps the alternation";
  bp->Reset();
  EXPECT_EQ(Went(node.Update(1)), 1) << "a reset starts again at A";
}

TEST_F(GateNodes, GateLetsExecutionsThroughWhileOpen) {
  enum : std::int64_t { Exec = 1, Open = 2, Close = 3, Toggle = 4 };
  // Only Exec can answer a branch; Open, Close and Toggle change the state and answer 0. In the
  // third case Toggle is the very first input, so it has to take Start Closed (false) into account
  // before it flips the gate to closed.
  const std::vector<SequenceCase> cases = {
      {"closed until open", true, {{Exec, 0}, {Open, 0}, {Exec, 1}, {Close, 0}, {Exec, 0}}},
      {"closed until toggle", true, {{Exec, 0}, {Toggle, 0}, {Exec, 1}, {Toggle, 0}, {Exec, 0}}},
      {"a first toggle of an open gate closes it", false, {{Toggle, 0}, {Exec, 0}}},
      {"open at the start", false, {{Exec, 1}, {Exec, 1}, {Open, 0}, {Exec, 1}}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Gate& node = Placed<Gate>("gate", {{1, value::Bool(c.startClosed)}});
    for (const Step& step : c.steps) EXPECT_EQ(Went(node.Update(step.input)), step.went) << step.input;
  }
}

TEST_F(GateNodes, GateReportsAnExecInputOutOfRangeAndForgetsItsStateOnlyOnReset) {
  Gate& node = Placed<Gate>("gate", {{1, value::Bool(true)}});
  EXPECT_EQ(Went(node.Update(5)), 0);
  EXPECT_TRUE(log.Contains("Gate:Update out of range 5"));
  // The input out of range has not opened the gate: it still holds the closed state given by the
  // literal.
  EXPECT_EQ(node.isClosed, true);
  // Opens the gate against its Start Closed literal, so that a kept state (open) and a state read
  // again (closed) give different answers below.
  node.Update(2);
  bp->Stop();
  EXPECT_EQ(Went(node.Update(1)), 1) << "a stop keeps it open";
  bp->Reset();
  EXPECT_EQ(Went(node.Update(1)), 0) << "a reset reads Start Closed again";
}

TEST_F(GateNodes, GoIfFlipGoesOnOnlyWhenTheStatusChanged) {
  struct Case {
    const char* name;
    bool initial;
    std::vector<std::pair<bool, std::int64_t>> statusAndWent;  // 1 "Yes", 2 "No", 0 nothing
  };
  // The first status is compared with the initial one and each later status with the one before.
  // From false: false is no change, true answers "Yes", true again nothing, and false "No".
  const std::vector<Case> cases = {
      {"from false", false, {{false, 0}, {true, 1}, {true, 0}, {false, 2}}},
      {"from true", true, {{false, 2}, {false, 0}, {true, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GoIfFlip& node = Placed<GoIfFlip>("go_if_flip", {{2, value::Bool(c.initial)}});
    for (const auto& [status, went] : c.statusAndWent) {
      // As the base Update runs it: the pulled "status" and "initial", then the next branch.
      node._OnUpdateInto({value::Bool(status), value::Bool(c.initial)}, node.outputResults);
      EXPECT_EQ(Went(node._OnNextBranch()), went) << status;
      // The answer is settled by the update before it. Asking for the branch must not use up the
      // change, or the second call would answer 0.
      EXPECT_EQ(Went(node._OnNextBranch()), went) << "asking again answers the same";
    }
  }
}

TEST_F(GateNodes, GoIfFlipTakesInitialAgainAfterAResetButNotAfterAStop) {
  // Only "status" is given. The first execution still counts as a change to true, so the initial
  // status in use is false.
  GoIfFlip& node = Placed<GoIfFlip>("go_if_flip", {{1, value::Bool(true)}});
  EXPECT_EQ(Went(node.Update(1)), 1);
  bp->Stop();
  EXPECT_EQ(Went(node.Update(1)), 0) << "a stop keeps the state seen";
  bp->Reset();
  // Empty means that no status has been seen yet, which makes the next execution compare with
  // "initial" again and answer "Yes" a second time.
  EXPECT_EQ(node.currentState, std::nullopt);
  EXPECT_EQ(Went(node.Update(1)), 1);
}

}  // namespace
}  // namespace glimmora::blueprint
