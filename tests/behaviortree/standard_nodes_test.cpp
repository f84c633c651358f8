/*
 * Pins down the table of built-in node classes, the fields their constructors leave, and one small
 * tree run from text to result. Each test makes a TestRuntime before touching a registry or an id,
 * because the root table and the id counter belong to the current runtime. Nodes are built through
 * the factories that a registry returns by name; the last test goes through BehaviorTree instead
 * and reads the loop count from the tree's stage board.
 */
#include <gtest/gtest.h>

#include <string>

#include "behaviortree/actions/basic_actions.h"
#include "behaviortree/node_fixture.h"
#include "behaviortree/standard_nodes.h"
#include "behaviortree/tressel3.h"
#include "platform/corelib/log.h"
#include "testing/runtime_per_test.h"

namespace glimmora::behaviortree::testing {
namespace {

using value::Int;
using value::Value;

TEST(RootTable, HoldsTheCoreAndStandardNodeClasses) {
  glimmora::testing::TestRuntime rt;
  const std::vector<std::string> expected{"BaseNode",
                                          "Action",
                                          "Composite",
                                          "Condition",
                                          "Decorator",
                                          "Error",
                                          "Failer",
                                          "Runner",
                                          "Succeeder",
                                          "Wait",
                                          "Loger",
                                          "MemPriority",
                                          "MemSequence",
                                          "Priority",
                                          "Sequence",
                                          "Selector",
                                          "Inverter",
                                          "Limiter",
                                          "MaxTime",
                                          "Repeater",
                                          "RepeatUntilFailure",
                                          "RepeatUntilSuccess"};
  const NodeRegistry& root = Tressel3::Current().root();
  // Equal sizes and the lookup of each of the 22 distinct names together prove the two sets equal;
  // the lookups alone would let an extra class slip in.
  EXPECT_EQ(root.Names().size(), expected.size());
  for (const std::string& name : expected) EXPECT_TRUE(root.Contains(name)) << name;
}

TEST(RootTable, IsOnePerRuntime) {
  std::int64_t first = 0;
  {
    glimmora::testing::TestRuntime rt;
    first = createUUID();
    // Drawing a second id moves the first runtime's counter on, so a counter shared between
    // runtimes would give first + 2 below, not first.
    createUUID();
  }
  glimmora::testing::TestRuntime rt;
  EXPECT_EQ(createUUID(), first) << "a new runtime counts from 1 again";
}

TEST(NodeRegistry, KeepsTheFirstClassOfAName) {
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture capture;
  NodeRegistry names;
  InstallStandardNodes(names);
  EXPECT_FALSE(names.Register<Succeeder>("Failer"));
  EXPECT_TRUE(capture.Contains(corelib::LogLevel::Error, "Failer"));
  // The name field is set by the class, not by the key it is registered under, so it tells that
  // the factory kept here still builds a Failer.
  auto node = (*names.Find("Failer"))({});
  EXPECT_EQ(node->name, "Failer");
}

// The fields of every class as its constructor leaves them (what the runtime's self-check prints).
TEST(StandardNodeFields, NamesTitlesAndParameters) {
  glimmora::testing::TestRuntime rt;
  struct Case {
    const char* name;
    const char* title;
    const char* parameter;
    std::int64_t value;
  };
  // A null parameter marks a class whose parameters table must be empty, and value is then not
  // read.
  const Case cases[] = {
      {"Wait", "Wait <milliseconds>ms", "milliseconds", 0},
      {"Limiter", "Limit <maxLoop> Activations", "maxLoop", 1},
      {"MaxTime", "Max <maxTime>ms", "maxTime", 0},
      {"Repeater", "Repeater <maxLoop>x", "maxLoop", -1},
      {"RepeatUntilFailure", "Repeat Until Failure", "maxLoop", -1},
      {"RepeatUntilSuccess", "Repeat Until Success", "maxLoop", -1},
      {"Error", "", nullptr, 0},
      {"Failer", "", nullptr, 0},
      {"Loger", "", nullptr, 0},
      {"Runner", "", nullptr, 0},
      {"Succeeder", "", nullptr, 0},
      {"Priority", "", nullptr, 0},
      {"MemPriority", "", nullptr, 0},
      {"Sequence", "", nullptr, 0},
      {"MemSequence", "", nullptr, 0},
      {"Selector", "", nullptr, 0},
      {"Inverter", "", nullptr, 0},
  };
  const NodeRegistry& root = Tressel3::Current().root();
  ::testing::internal::CaptureStdout();  // MaxTime without maxTime says so
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = (*root.Find(c.name))(NodeArgs{});
    EXPECT_EQ(node->name, c.name);
    EXPECT_EQ(node->title, c.title);
    EXPECT_EQ(node->description, "");
    EXPECT_FALSE(node->isOpen);
    // The table must exist even when no properties are passed: Probe's constructor, for one, reads
    // it without a null check.
    EXPECT_TRUE(node->properties && node->properties->empty());
    if (c.parameter) {
      EXPECT_EQ(node->parameters->rawget(c.parameter), Int(c.value));
    } else {
      EXPECT_TRUE(node->parameters->empty());
    }
  }
  ::testing::internal::GetCapturedStdout();
  // Action stands outside the case table because category needs a cast; the reference cast throws
  // std::bad_cast if the factory built another kind of node.
  auto action = (*root.Find("Action"))(NodeArgs{});
  EXPECT_EQ(dynamic_cast<Action&>(*action).category, "action");
  EXPECT_EQ(action->name, "");
}

TEST(SelfCheck, RepeaterOfFiveOverASequenceOfFailerAndSucceeder) {
  glimmora::testing::TestRuntime rt;
  const char* text = R"json({
    "title": "self-check", "root": "r",
    "nodes": {
      "r": {"name": "Repeater", "child": "s", "properties": {"maxLoop": 5}},
      "s": {"name": "Sequence", "children": ["f", "ok"]},
      "f": {"name": "Failer"},
      "ok": {"name": "Succeeder"}}})json";
  const NodeRegistry empty;
  BehaviorTree tree;
  tree.load(Value(text), &empty);
  Blackboard board;
  tree.tick({}, &board);
  // Failer and Succeeder both succeed, so the sequence succeeds and the Repeater goes round until
  // its count reaches maxLoop, all within one tick: i is 5.
  EXPECT_EQ(tree.nodestage().get("i", tree.id(), tree.root()->id()), Int(5));
  tree.tick({}, &board);
  // Still 5 after another tick: the count does not carry on to 10.
  EXPECT_EQ(tree.nodestage().get("i", tree.id(), tree.root()->id()), Int(5));

  // A second tree has ids of its own, so the counts the first one left cannot reach this run.
  BehaviorTree again;
  again.load(Value(text), &empty);
  Tick tick(again, {}, &board);
  EXPECT_EQ(again.root()->_execute(tick), Status::SUCCESS) << "Failer succeeds, so the sequence does";
}

}  // namespace
}  // namespace glimmora::behaviortree::testing
