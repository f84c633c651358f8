// Trees past the loader's bounds: refused with the invalid-tree message before their nodes are
// built, the bound logged, within a generous deadline and without holding much memory.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/tressel3.h"
#include "core/json/json_reader.h"
#include "platform/corelib/log.h"
#include "testing/bounded_run.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"

namespace glimmora::behaviortree {
namespace {

// A Sequence "root" whose children are `children` Succeeders of their own, or one Succeeder listed
// `children` times.
std::string WideRoot(std::int64_t children, bool shared) {
  std::string list, nodes;
  // Ten characters cover the longest entry of a million children, "c999999" with its quotes and
  // comma.
  list.reserve(static_cast<std::size_t>(children) * 10);
  for (std::int64_t i = 0; i < children; ++i) {
    const std::string key = shared ? "c" : "c" + std::to_string(i);
    list += (i ? ",\"" : "\"") + key + "\"";
    if (!shared) nodes += ",\"" + key + "\":{\"name\":\"Succeeder\"}";
  }
  if (shared) nodes = ",\"c\":{\"name\":\"Succeeder\"}";
  return "{\"root\":\"root\",\"nodes\":{\"root\":{\"name\":\"Sequence\",\"children\":[" + list + "]}" +
         nodes + "}}";
}

TEST(TreeBounds, HugeTreesAreRefusedWithTheBoundLogged) {
  glimmora::testing::TestRuntime rt;
  // The last two cases stay under the value bound: 200,000 repeats of one child meet the limit on
  // a node's children, while kMaxNodes children plus the root make one node too many.
  struct Case {
    const char* name;
    std::string json;
    const char* logged;
  } cases[] = {
      {"a root of 1,000,000 children of their own", WideRoot(1000000, false), "more than 500000 values"},
      {"a root listing one child 1,000,000 times", WideRoot(1000000, true), "more than 500000 values"},
      {"a root listing one child 200,000 times", WideRoot(200000, true), "lists 200000 children, more than"},
      {"one node more than the bound", WideRoot(BehaviorTree::kMaxNodes, false), "nodes, more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per case keeps a message logged for one case from satisfying the next.
    corelib::LogCapture log;
    glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
      BehaviorTree tree;
      try {
        tree.load(value::Value(c.json));
        ADD_FAILURE() << "loaded";
      } catch (const value::Error& e) {
        EXPECT_EQ(e.what(), kInvalidTreeText);
      }
      // A refusal must leave the new tree empty, with no nodes from before the bound was noticed
      // still in it.
      EXPECT_EQ(tree.nodes().size(), 0u);
    });
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
  }
  EXPECT_LT(glimmora::testing::PeakResidentBytes(), glimmora::testing::kMostHostileBytes);
}

TEST(TreeBounds, TreesWithinTheBoundsLoad) {
  glimmora::testing::TestRuntime rt;
  BehaviorTree tree;
  // kMaxNodes - 1 children and the root make exactly kMaxNodes nodes, the largest count accepted.
  tree.load(value::Value(WideRoot(BehaviorTree::kMaxNodes - 1, false)));
  EXPECT_EQ(tree.nodes().size(), static_cast<std::size_t>(BehaviorTree::kMaxNodes));
  BehaviorTree shared;
  // One child listed 1000 times is one node but 1000 entries, since Children keeps repeats.
  shared.load(value::Value(WideRoot(1000, true)));
  EXPECT_EQ(shared.root()->Children().size(), 1000u);
}

TEST(TreeBounds, ADecodedRecordOfTooManyNodesIsRefusedBeforeItsNodesAreBuilt) {
  glimmora::testing::TestRuntime rt;
  std::string error;
  // As text these 200,000 children would hold some 600,000 values (list entry, object and name
  // each) and meet the value bound first; decoding beforehand lets the record reach the count of
  // nodes.
  const std::optional<value::Value> decoded = core::ReadJsonText(WideRoot(200000, false), error);
  ASSERT_TRUE(decoded) << error;
  corelib::LogCapture log;
  glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
    BehaviorTree tree;
    EXPECT_THROW(tree.load(*decoded), value::Error);
    EXPECT_EQ(tree.nodes().size(), 0u);
  });
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "200001 nodes, more than 10000"));
  EXPECT_LT(glimmora::testing::PeakResidentBytes(), glimmora::testing::kMostHostileBytes);
}

}  // namespace
}  // namespace glimmora::behaviortree
