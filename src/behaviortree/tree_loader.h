#pragma once
// Reading a tree file into nodes: the work of BehaviorTree::load, kept apart so that the tree only
// takes the result once the whole file has been read and checked.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/node_registry.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree {

struct LoadedTree {
  // The tree's own fields the file gives (absent: keep the tree's).
  std::optional<std::string> title;
  std::optional<std::string> description;
  value::TablePtr properties;
  std::vector<std::unique_ptr<BaseNode>> nodes;  // in the order of the file's `nodes`
  BaseNode* root = nullptr;
};

// What a tree file may hold, checked before any node is built: the values of its JSON text (counted
// before the text is decoded, so that a huge file is never held as tables), its node count, and the
// length of a node's list of children (a node with more children than a pass may visit could never
// run).
struct TreeBounds {
  std::int64_t maxValues;
  std::int64_t maxNodes;
  std::int64_t maxChildren;
};

// Builds and links the nodes of a tree file (JSON text or a decoded record); names are looked up in
// `names` (may be null), then in `root`. Raises value::Error with the runtime's messages; a file past
// its bounds raises the invalid-tree message too, and the bound it passes is logged.
LoadedTree LoadTree(const value::Value& input, const NodeRegistry* names, const NodeRegistry& root,
                    const value::Value& target, const TreeBounds& bounds);

}  // namespace glimmora::behaviortree
