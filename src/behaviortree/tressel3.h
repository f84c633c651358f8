#pragma once
// The root of the behaviour-tree runtime (`tressel3`), one per runtime: the id counter that every
// tree and node of the runtime takes its id from (1, 2, 3 ..., never reset), and the root table of
// node classes: the core classes BaseNode, Action, Composite, Condition and Decorator and the
// standard nodes, each under its class name. Trees look node names up there after their owner's
// table. The classes that are not nodes (BehaviorTree, Blackboard, Tick) cannot be named in a tree.
#include <cstdint>
#include <string_view>

#include "behaviortree/node_registry.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::behaviortree {

// The messages that the runtime raises, word for word.
inline constexpr std::string_view kInvalidTreeText = "input file is not a valid tree";
inline constexpr std::string_view kInvalidNodeNameText = "Error : BehaviorTree.load : Invalid node name : ";
inline constexpr std::string_view kBlackboardText =
    "The blackboard parameter is obligatory and must be an instance of tressel3.Blackboard";

class Tressel3 {
 public:
  Tressel3();
  // The runtime's root: runtime::Current().Get<Tressel3>().
  static Tressel3& Current();

  std::int64_t createUUID() { return ++lastId_; }
  const NodeRegistry& root() const { return root_; }

 private:
  std::int64_t lastId_ = 0;
  NodeRegistry root_;
};

// The next id of the current runtime's counter.
std::int64_t createUUID();
// The record that JSON text describes (objects as maps in document order, arrays as lists); text
// that is no JSON raises the JSON reader's error.
value::Value decodeJson(std::string_view text);

}  // namespace glimmora::behaviortree
