#include <gtest/gtest.h>

#include "behaviortree/blackboard.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree {
namespace {

using core::Int;
using core::Value;

TEST(Blackboard, ScopesAreSeparateMemories) {
  runtime::OwnedRuntime rt;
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

}  // namespace
}  // namespace glimmora::behaviortree
