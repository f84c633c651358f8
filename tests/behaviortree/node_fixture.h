#pragma once
// A tree of standard nodes and probes, its owner's board and a clock stepped by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/support/probe_nodes.h"
#include "behaviortree/tick.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::behaviortree::testing {

class NodeFixture : public ::testing::Test {
 protected:
  void Load(const std::string& json) {
    tree.load(value::Value(json), &names);
    tree.setClock([this] { return now; });
  }
  // The root's own answer (a tree's tick drops it).
  Status TickRoot() {
    Tick tick(tree, {}, &board);
    return tree.root()->_execute(tick);
  }
  void Init() { tree.init({}, &board); }
  void Reset() { tree.reset({}, &board); }
  // A node's record on the tree's stage board.
  value::Value StageRecord(const std::string& key, const BaseNode& node) {
    return tree.nodestage().get(key, tree.id(), node.id());
  }
  BaseNode& Root() { return *tree.root(); }

  glimmora::testing::TestRuntime rt;
  ProbeLog log;
  Blackboard personA;
  Blackboard personB;
  NodeRegistry names = ProbeNodes(log, {&personA, &personB});
  std::int64_t now = 1000;
  BehaviorTree tree;
  Blackboard board;
};

}  // namespace glimmora::behaviortree::testing
