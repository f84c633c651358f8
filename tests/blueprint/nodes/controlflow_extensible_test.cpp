// "Go If All Trigger" and "MultiGate": counting arrivals per frame, stepping through outputs in a
// fixed or shuffled order, and the exec pins the editor adds and deletes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/extensible_nodes.h"
#include "controlflow_support.h"
#include "core/helpers/shared_random.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphDescription;
using value::Value;
namespace bd = blueprint_defined;

// Turns an answered branch into a plain number. An empty branch becomes 0, which cannot be
// mistaken for an output because outputs are numbered from 1.
std::int64_t Went(BlueNode::Branch branch) {
  return branch.value_or(0);
}

// Each test builds one node through these helpers and then calls its Update directly with an exec
// input number, so that every arrival is under the test's control. A test that builds a second
// node calls Fresh() first.
class ExtensibleNodes : public testing::FlowTest {
 protected:
  // One node of `file` with its literals and `added` more exec pins of kind `more`, entered on its
  // first `entered` exec inputs, compiled and running.
  template <class T>
  T& Placed(const char* file, std::map<std::int64_t, Value> literals, std::string_view more, int added,
            std::int64_t entered) {
    GraphDescription d;
    d.nodes.push_back({"node", testing::Flow(file), std::move(literals)});
    // Only inputs that exist before the extra pins are added get an entry here. An added input
    // stays unlinked and is reached by passing its number to Update.
    for (std::int64_t input = 1; input <= entered; ++input) testing::Entered(d, "node", input);
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    // Pins are added before Awake and CompileCode, so the node compiles with its final number of
    // pins.
    for (int i = 0; i < added; ++i) EXPECT_TRUE(bp->AddNodePin(nodes.at("node")->uid, more));
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    // Drops what building and compiling logged, so that later counts and searches of the log see
    // only what the test itself caused.
    log.Clear();
    return As<T>(nodes, "node");
  }
  // The node has two exec inputs of its own, so `added` = 1 makes a window of three arrivals.
  // Literal 1 selects edge mode.
  GoIfAllTrigger& Trigger(bool edge, int added = 0) {
    return Placed<GoIfAllTrigger>("go_if_all_trigger", {{1, value::Bool(edge)}}, bd::MORE_EXEC_INPUT, added,
                                  2);
  }
  // Two outputs exist from the start and only the difference is added: 5 outputs means 3 new pins.
  // A value below 2 adds and removes nothing. Literal 1 turns on shuffling, 2 looping, and 3 is
  // the start index.
  MultiGate& Gates(std::map<std::int64_t, Value> literals, int outputs = 3) {
    return Placed<MultiGate>("multigate", std::move(literals), bd::MORE_EXEC_OUTPUT, outputs - 2, 2);
  }
  // The outputs `count` executions fire (0: none).
  static std::vector<std::int64_t> Fired(MultiGate& node, int count) {
    std::vector<std::int64_t> fired;
    // Enters input 1 each time and leaves the node's position where it ends, so a second call
    // continues the same pass.
    for (int i = 0; i < count; ++i) fired.push_back(Went(node.Update(1)));
    return fired;
  }
  // Joins name and tips with "|" so that one comparison checks both texts as well as the order of
  // the pins.
  std::vector<std::string> PinNames(BlueNode& node, std::int64_t kind) {
    std::vector<std::string> names;
    for (const auto& [argId, info] : node.PinInfos(kind)) names.push_back(info->name + "|" + info->tips);
    return names;
  }
};

TEST_F(ExtensibleNodes, GoIfAllTriggerFiresWhenAFrameReachedItsInputCount) {
  struct Case {
    const char* name;
    bool edge;
    std::vector<int> arrivals;       // per frame
    std::vector<std::string> fired;  // per frame, per arrival: 1 fired, 0 not
  };
  // The total is 2. In edge mode a frame with exactly two arrivals leaves the status high, so
  // frame 2 of the first case cannot fire; the single arrival of frame 3 lowers it and frame 4
  // fires again. Without edge mode each full frame fires. Three arrivals are not exactly the
  // total, so in the third case frame 2 still fires and only frame 3 is held back.
  const std::vector<Case> cases = {
      {"edge", true, {2, 2, 1, 2}, {"01", "00", "0", "01"}},
      {"every window", false, {2, 2, 1, 2}, {"01", "01", "0", "01"}},
      {"three arrivals fire at the second, then again", true, {3, 2, 2}, {"010", "01", "00"}},
      {"none", true, {0, 2}, {"", "01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GoIfAllTrigger& node = Trigger(c.edge);
    for (size_t frame = 0; frame < c.arrivals.size(); ++frame) {
      std::string fired;
      // Alternates between the two inputs: three arrivals enter 1, 2 and 1.
      for (int i = 0; i < c.arrivals[frame]; ++i) fired += Went(node.Update(i % 2 + 1)) == 1 ? '1' : '0';
      EXPECT_EQ(fired, c.fired[frame]) << "frame " << frame + 1;
      // Ends the frame and with it the window. Without this call the arrivals of the next frame
      // would be added to the count of this one.
      bp->_TickOnNodes(0.1);
    }
  }
}

TEST_F(ExtensibleNodes, GoIfAllTriggerClosesItsWindowFromTheBlueprintsFrameAndForgetsItOnReset) {
  GoIfAllTrigger& node = Trigger(true, 1);
  // The node registers one frame callback under its uid; this is how the blueprint's Update
  // reaches it further down.
  EXPECT_EQ(bp->onTickCallbackList.count(node.uid), 1u);
  node.Update(1);
  node.Update(2);
  EXPECT_EQ(node.totalTrigger, 3) << "the added input counts";
  EXPECT_EQ(Went(node.Update(3)), 1);
  bp->Start();
  bp->Update(0.1);
  EXPECT_EQ(node.currentTrigger, 0) << "the blueprint's frame closed the window";
  // Three arrivals against a total of three: closing this window empties the count but leaves the
  // status true.
  for (std::int64_t input : {1, 2, 3}) node.Update(input);
  bp->Update(0.1);
  EXPECT_EQ(node.currentTrigger, 0);
  EXPECT_TRUE(node.currentStatus) << "a window of exactly the total keeps the status high";
  // A count of 1 gives the stop something to keep and the reset something to clear.
  node.Update(1);
  bp->Stop();
  EXPECT_EQ(node.currentTrigger, 1) << "a stop keeps the count";
  bp->Reset();
  EXPECT_EQ(node.currentTrigger, 0);
  EXPECT_FALSE(node.currentStatus);
  // The total comes from the number of exec inputs, so it outlives a reset that clears the count
  // and the status.
  EXPECT_EQ(node.totalTrigger, 3);
}

TEST_F(ExtensibleNodes, MultiGateStepsThroughItsOutputsFromTheStartIndex) {
  struct Case {
    const char* name;
    std::map<std::int64_t, Value> literals;
    std::vector<std::int64_t> fired;
  };
  // With three outputs, a start of 2 fires 2, 3, 1 and then nothing, or begins again at 2 when
  // looping. A start of 5 wraps to (5 - 1) % 3 + 1 = 2. Starts of 0 and below begin at output 1.
  const std::vector<Case> cases = {
      {"start 2, once", {{3, value::Int(2)}}, {2, 3, 1, 0, 0}},
      {"start 2, loop", {{2, value::Bool(true)}, {3, value::Int(2)}}, {2, 3, 1, 2, 3, 1, 2}},
      {"start 5 wraps", {{3, value::Int(5)}}, {2, 3, 1, 0}},
      {"start -1", {}, {1, 2, 3, 0}},
      {"start 0", {{3, value::Int(0)}}, {1, 2, 3}},
      {"start 1", {{3, value::Int(1)}}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    MultiGate& node = Gates(c.literals);
    // The length of the expected list sets the number of executions, so its trailing zeros check
    // that an ended pass stays ended.
    EXPECT_EQ(Fired(node, static_cast<int>(c.fired.size())), c.fired);
  }
}

TEST_F(ExtensibleNodes, MultiGateGivesTheStepAndTheOutputAndWarnsOnceEndedAtEachExec) {
  MultiGate& node = Gates({{3, value::Int(2)}});
  std::vector<std::pair<Value, Value>> outputs;
  for (int i = 0; i < 3; ++i) {
    node.Update(1);
    // Output 1 is the step within the pass and output 2 the output fired: from start 2, step 3 has
    // wrapped round to output 1.
    outputs.emplace_back(node.GetOutputByIndex(1), node.GetOutputByIndex(2));
  }
  EXPECT_EQ(outputs, (std::vector<std::pair<Value, Value>>{{value::Int(1), value::Int(2)},
                                                           {value::Int(2), value::Int(3)},
                                                           {value::Int(3), value::Int(1)}}));
  EXPECT_EQ(log.Count("MultiGate(End)"), 0u);
  // Both executions come after the three outputs are used up, and each logs its own warning.
  Fired(node, 2);
  EXPECT_EQ(log.Count("MultiGate(End)"), 2u);
  // Exec input 2 resets the pass, so the next execution fires the start output 2 again.
  node.Update(2);
  EXPECT_EQ(Fired(node, 1), std::vector<std::int64_t>{2}) << "a reset starts a new pass";
}

TEST_F(ExtensibleNodes, MultiGateResetsItsPassButAStopOnlyEmptiesItsOutputs) {
  MultiGate& node = Gates({{3, value::Int(2)}});
  EXPECT_EQ(Fired(node, 1), std::vector<std::int64_t>{2});
  // Without this reset the next execution would fire output 3.
  node.Update(2);
  EXPECT_EQ(Fired(node, 1), std::vector<std::int64_t>{2});
  bp->Stop();
  EXPECT_EQ(node.GetOutputByIndex(1), Value());
  EXPECT_EQ(Fired(node, 1), std::vector<std::int64_t>{3}) << "the pass goes on";
  bp->Reset();
  EXPECT_EQ(Fired(node, 1), std::vector<std::int64_t>{2});
}

TEST_F(ExtensibleNodes, MultiGateShufflesAccumulateAndSurviveStopAndReset) {
  // Both generators start from the same seed and must then draw in step. One more draw from the
  // shared generator, during the setup or between the passes, would make the orders differ.
  rt->Get<core::SharedRandom>().Seed(42);
  core::SharedRandom reference;
  reference.Seed(42);
  MultiGate& node = Gates({{1, value::Bool(true)}, {2, value::Bool(true)}}, 5);
  std::vector<std::int64_t> order = {1, 2, 3, 4, 5};
  reference.PartialShuffle(order);
  EXPECT_EQ(Fired(node, 5), order);
  bp->Stop();
  bp->Reset();
  // Shuffles the already shuffled list rather than 1 to 5, which matches only if the node kept its
  // order through the stop and the reset.
  reference.PartialShuffle(order);
  EXPECT_EQ(Fired(node, 5), order) << "the second pass shuffles the first pass's order";
}

TEST_F(ExtensibleNodes, MultiGateWithOneOutputNeverShuffles) {
  // Built by hand because Gates cannot go below the two outputs a node begins with.
  GraphDescription d;
  d.nodes.push_back({"node", testing::Flow("multigate"), {{1, value::Bool(true)}, {2, value::Bool(true)}}});
  testing::Entered(d, "node");
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  auto& node = As<MultiGate>(nodes, "node");
  // Removed before CompileCode, so the node is compiled with its single output.
  node.RemoveExecOutput(node.execOutputs->rawget(2).asTable());
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  EXPECT_EQ(Fired(node, 4), (std::vector<std::int64_t>{1, 1, 1, 1}));
}

TEST_F(ExtensibleNodes, AddedPinsAreNumberedAndDeletionRenamesThePinsBehind) {
  GoIfAllTrigger& trigger = Trigger(true, 2);
  EXPECT_EQ(PinNames(trigger, bd::PIN_EXEC_INPUT),
            (std::vector<std::string>{"Exec In [1]|Execute", "Exec In [2]|Execute", "Exec In [3]|Execute",
                                      "Exec In [4]|Execute"}));
  // Deleting input 3 moves input 4 into its place. The moved pin takes its new name as its tips
  // too, while the pins ahead keep "Execute".
  EXPECT_TRUE(bp->DeleteNodePin(
      trigger.execInputs->rawget(3).asTable()->rawget("uid").asInteger().value_or(0), bd::MORE_EXEC_INPUT));
  EXPECT_EQ(
      PinNames(trigger, bd::PIN_EXEC_INPUT),
      (std::vector<std::string>{"Exec In [1]|Execute", "Exec In [2]|Execute", "Exec In [3]|Exec In [3]"}));

  Fresh();
  MultiGate& gate = Gates({}, 4);
  EXPECT_EQ(
      PinNames(gate, bd::PIN_EXEC_OUTPUT),
      (std::vector<std::string>{"Out [1]|Exec 1", "Out [2]|Exec 2", "Out [3]|Exec [3]", "Out [4]|Exec [4]"}));
  // A pin the node began with can be deleted as well. Outputs 3 and 4 move to 2 and 3, and each
  // move logs one "pinInfo Update" line with the new name and tips.
  EXPECT_TRUE(bp->DeleteNodePin(gate.execOutputs->rawget(2).asTable()->rawget("uid").asInteger().value_or(0),
                                bd::MORE_EXEC_OUTPUT));
  EXPECT_EQ(PinNames(gate, bd::PIN_EXEC_OUTPUT),
            (std::vector<std::string>{"Out [1]|Exec 1", "Out [2]|Out [2]", "Out [3]|Out [3]"}));
  EXPECT_TRUE(log.Contains("pinInfo Update Out [2],Out [2]"));
  EXPECT_TRUE(log.Contains("pinInfo Update Out [3],Out [3]"));
}

}  // namespace
}  // namespace glimmora::blueprint
