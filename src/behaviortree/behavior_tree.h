#pragma once
// BehaviorTree: a tree of nodes loaded from its JSON description, ticked on behalf of an owner.
//
//   BehaviorTree tree;                                   // takes the next id of the runtime
//   tree.load(decodeJson(text), &ownerNodes, target);    // or the text itself
//   Blackboard board;
//   tree.init(target, &board);                           // owners whose nodes load resources
//   tree.tick(target, &board);                           // once per frame
//
// A load builds every node of the file (their constructors run even for nodes that nothing
// references), links children in the order of the file's lists and takes the root. A file that the
// runtime cannot run is refused by raising value::Error: without `nodes`, with a value of the wrong
// kind under a key the loader reads, with references that lead back to a node above (a loop), a
// root deeper than kMaxDepth or one whose pass would visit more than kMaxVisits nodes (shared
// subtrees counted each time), or one whose JSON text holds more than kMaxValues values, that holds
// more than kMaxNodes nodes or lists more than kMaxVisits children under one node (these three are
// refused before any node is built, and the bound is logged). An unknown node name raises the
// invalid-node-name message. A refused load leaves the tree as it was.
//
// A tree without a root (never loaded, or loaded from a file whose `root` names no node) runs its
// passes as no-ops; init and tick still demand a blackboard.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/board_layout.h"
#include "behaviortree/clock.h"
#include "behaviortree/node_registry.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree {

class BehaviorTree {
 public:
  static constexpr int kMaxDepth = 100;
  static constexpr std::int64_t kMaxVisits = 100000;
  static constexpr std::int64_t kMaxNodes = 10000;
  static constexpr std::int64_t kMaxValues = 50 * kMaxNodes;  // of a tree given as JSON text

  BehaviorTree();
  ~BehaviorTree();
  BehaviorTree(const BehaviorTree&) = delete;
  BehaviorTree& operator=(const BehaviorTree&) = delete;

  // `input` is JSON text or an already decoded record; `names` may be null.
  void load(const value::Value& input, const NodeRegistry* names = nullptr, const value::Value& target = {});
  void init(const value::Value& target, Blackboard* blackboard);
  void reset(const value::Value& target, Blackboard* blackboard);
  void tick(const value::Value& target, Blackboard* blackboard);
  // {title, description, root (the root's id), properties, nodes {}, custom_nodes {}}, or absent
  // without a root.
  value::Value dump() const;

  // The tree scope of every record the tree's nodes keep.
  const value::Value& id() const { return id_; }
  BaseNode* root() const { return root_; }
  Blackboard& nodestage() { return nodestage_; }
  // The slots of the board entries that the tree's nodes use.
  BoardLayout& layout() { return layout_; }
  // Every node the last load built, in the order of the file's `nodes`.
  const std::vector<std::unique_ptr<BaseNode>>& nodes() const { return nodes_; }

  const Clock& clock() const { return clock_; }
  void setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(WallClockSeconds); }

  std::string title = "The behavior tree";
  std::string description = "Default description";
  value::TablePtr properties;
  value::Value debug;  // handed to every tick; nothing sets it

 private:
  value::Value id_;
  BoardLayout layout_;
  Blackboard nodestage_;
  std::vector<std::unique_ptr<BaseNode>> nodes_;
  BaseNode* root_ = nullptr;
  Clock clock_ = WallClockSeconds;
};

}  // namespace glimmora::behaviortree
