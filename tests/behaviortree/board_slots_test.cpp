// Board entries reached through a tree's slots are the entries of the name form, on every board and
// whatever the order in which trees and boards come and go.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/board_key.h"
#include "behaviortree/node_record.h"
#include "behaviortree/tick.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::behaviortree {
namespace {

using value::Int;
using value::Num;
using value::Value;

constexpr const char* kOneNode = R"({"root": "a", "nodes": {"a": {"name": "Succeeder"}}})";

TEST(BoardSlots, AKeyReachesTheEntryOfItsNameOnEveryBoard) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  tree.load(Value(kOneNode));
  Blackboard owner, person;
  BoardKey key("timespan");

  Tick tick(tree, {}, &owner);
  owner.set("timespan", Num(0.5));
  EXPECT_EQ(key.On(tick), Num(0.5)) << "a value the owner set by name";
  key.On(tick) = Num(0.25);
  EXPECT_EQ(owner.get("timespan"), Num(0.25)) << "a write by slot, read by name";
  EXPECT_TRUE(owner.get("timespan", tree.id()).isAbsent()) << "base memory, not the tree's";

  EXPECT_TRUE(key.On(person, *tick.layout).isAbsent()) << "another board has its own entry";
  key.On(person, *tick.layout) = Int(3);
  EXPECT_EQ(person.get("timespan"), Int(3));
  EXPECT_EQ(key.On(tick), Num(0.25));
}

TEST(BoardSlots, ARecordReachesItsNodeMemoryOnEveryBoard) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  tree.load(Value(kOneNode));
  Blackboard owner, person;
  NodeRecord record("i");
  const BaseNode& node = *tree.root();

  Tick tick(tree, {}, &owner);
  NodeRecord::SetCount(record.OnStage(tick, node), 4);
  NodeRecord::SetCount(record.OnBlackboard(tick, node), 7);
  tick.nodestage = &person;
  NodeRecord::SetCount(record.OnStage(tick, node), 9);

  EXPECT_EQ(tree.nodestage().get("i", tree.id(), node.id()), Int(4));
  EXPECT_EQ(owner.get("i", tree.id(), node.id()), Int(7));
  EXPECT_EQ(person.get("i", tree.id(), node.id()), Int(9));
  EXPECT_TRUE(owner.get("i").isAbsent());
  EXPECT_TRUE(owner.get("i", tree.id()).isAbsent());

  person.set("i", Int(20), tree.id(), node.id());
  EXPECT_EQ(NodeRecord::Count(record.OnStage(tick, node)), 20) << "a write by name, read by slot";
}

TEST(BoardSlots, TreesThatFollowEachOtherAtOneAddressKeepTheirRecordsApart) {
  glimmora::testing::TestRuntime rt;
  Blackboard owner;
  std::optional<BehaviorTree> tree;
  std::vector<Value> ids;
  for (int round = 0; round < 3; ++round) {
    tree.emplace();
    // Two records, so that each tree numbers its slots from the same start.
    tree->load(
        Value(R"({"root": "w", "nodes": {"w": {"name": "Wait", "properties": {"milliseconds": 1e9}}}})"));
    const std::int64_t start = 100 * (round + 1);
    tree->setClock([start] { return start; });
    tree->tick({}, &owner);
    ids.push_back(tree->root()->id());
    EXPECT_EQ(owner.get("startTime", tree->id(), tree->root()->id()), Int(start)) << round;
  }
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(owner.treeMemoryCount(), 3u) << "each tree its own memory, none written over";
}

TEST(BoardSlots, OneBoardServesTwoTreesInTurn) {
  glimmora::testing::TestRuntime rt;
  const char* text = R"({"root": "l", "nodes": {
      "l": {"name": "Limiter", "properties": {"maxLoop": 100}, "child": "s"},
      "s": {"name": "Succeeder"}}})";
  BehaviorTree first, second;
  first.load(Value(text));
  second.load(Value(text));
  Blackboard owner, stage;
  for (int turn = 0; turn < 3; ++turn) {
    Tick a(first, {}, &owner);
    a.nodestage = &stage;
    first.root()->_execute(a);
    Tick b(second, {}, &owner);
    b.nodestage = &stage;
    second.root()->_execute(b);
    second.root()->_execute(b);
  }
  EXPECT_EQ(stage.get("i", first.id(), first.root()->id()), Int(3));
  EXPECT_EQ(stage.get("i", second.id(), second.root()->id()), Int(6));
}

TEST(BoardSlots, AReloadedTreeKeepsItsNewNodesRecordsApartFromTheOldOnes) {
  glimmora::testing::TestRuntime rt;
  const char* text = R"({"root": "l", "nodes": {
      "l": {"name": "Limiter", "properties": {"maxLoop": 100}, "child": "s"},
      "s": {"name": "Succeeder"}}})";
  BehaviorTree tree;
  Blackboard owner;
  tree.load(Value(text));
  tree.tick({}, &owner);
  const Value before = tree.root()->id();
  tree.load(Value(text));
  tree.tick({}, &owner);
  tree.tick({}, &owner);
  EXPECT_EQ(tree.nodestage().get("i", tree.id(), before), Int(1));
  EXPECT_EQ(tree.nodestage().get("i", tree.id(), tree.root()->id()), Int(2));
}

TEST(BoardSlots, AKeyUsedWithAnotherTreeTakesASlotThere) {
  glimmora::testing::TestRuntime rt;
  Blackboard owner;
  BoardKey key("facescope");
  owner.set("facescope", Value("face"));
  for (int round = 0; round < 4; ++round) {
    BehaviorTree tree;  // each round's tree where the last one was
    tree.load(Value(kOneNode));
    Tick tick(tree, {}, &owner);
    NodeRecord record("i");
    // In odd rounds the record takes the layout's first slot, which the key had before.
    if (round % 2 == 1) NodeRecord::SetCount(record.OnBlackboard(tick, *tree.root()), round);
    EXPECT_EQ(key.On(tick), Value("face")) << round;
  }
}

TEST(BoardSlots, NumbersAreWrittenInPlaceAndOtherKindsReplaced) {
  struct Case {
    Value before;
    double read;
  };
  const Case cases[] = {{Num(0.5), 0.5}, {Int(2), 2.0}, {Value(), -1.0}, {Value("text"), -1.0}};
  for (const Case& c : cases) {
    Value entry = c.before;
    EXPECT_EQ(NumberIn(entry, -1.0), c.read);
    StoreNumber(entry, 1.5);
    EXPECT_TRUE(entry.isNumber());
    EXPECT_EQ(entry, Num(1.5));
  }
}

}  // namespace
}  // namespace glimmora::behaviortree
