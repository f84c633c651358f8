#include <gtest/gtest.h>

#include <string>

#include "behaviortree/blackboard.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::behaviortree {
namespace {

using value::Int;
using value::Value;

TEST(Blackboard, ScopesAreSeparateMemories) {
  glimmora::testing::TestRuntime rt;
  Blackboard board;
  board.set("k", Int(1));
  EXPECT_TRUE(board.get("k", Int(7)).isAbsent()) << "base memory is not seen with a tree scope";

  board.set("k", Int(2), Int(7), Value("a"));
  EXPECT_EQ(board.get("k", Int(7), Value("a")), Int(2));
  EXPECT_TRUE(board.get("k", Int(7)).isAbsent()) << "node memory is not seen with the tree scope alone";
  EXPECT_EQ(board.get("k"), Int(1));

  board.set("k", Int(3), Int(7));
  EXPECT_EQ(board.get("k", Int(7)), Int(3));
  EXPECT_EQ(board.get("k", Int(7), Value("a")), Int(2));
  EXPECT_EQ(board.get("k"), Int(1));
}

TEST(Blackboard, ANodeScopeAloneSelectsBaseMemory) {
  glimmora::testing::TestRuntime rt;
  Blackboard board;
  board.set("k", Int(1), Value(), Value("a"));
  EXPECT_EQ(board.get("k"), Int(1));
  board.set("k", Int(2), value::Bool(false), Value("a"));
  EXPECT_EQ(board.get("k"), Int(2)) << "false is no scope";
  EXPECT_EQ(board.treeMemoryCount(), 0u);
}

TEST(Blackboard, NumbersNameScopesByValueAndTextsApart) {
  glimmora::testing::TestRuntime rt;
  Blackboard board;
  board.set("k", Int(1), Int(7), Int(3));
  EXPECT_EQ(board.get("k", value::Num(7.0), value::Num(3.0)), Int(1));
  EXPECT_TRUE(board.get("k", Value("7"), Int(3)).isAbsent());
}

TEST(Blackboard, GetMakesMemoriesAndEntriesKeepTheirAddress) {
  glimmora::testing::TestRuntime rt;
  Blackboard board;
  EXPECT_TRUE(board.get("k", Int(1), Int(2)).isAbsent());
  EXPECT_EQ(board.treeMemoryCount(), 1u);
  EXPECT_EQ(board.nodeMemoryCount(Int(1)), 1u);

  value::Value& held = board.slot("i", Int(1), Int(2));
  for (int n = 0; n < 2000; ++n) {
    board.set("k" + std::to_string(n), Int(n), Int(1), Int(2));
    board.set("i", Int(n), Int(n + 10), Int(n));
  }
  board.set("i", value::Value(), Int(1), Int(2));
  held = Int(42);
  EXPECT_EQ(board.get("i", Int(1), Int(2)), Int(42)) << "writing absent leaves the entry in place";
}

}  // namespace
}  // namespace glimmora::behaviortree
