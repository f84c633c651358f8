#pragma once
// Reading a tree file into nodes: the work of BehaviorTree::load, kept apart so that the tree only
// takes the result once the whole file has been read and checked.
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

// Builds and links the nodes of a tree file (JSON text or a decoded record); names are looked up in
// `names` (may be null), then in `root`. Raises value::Error with the runtime's messages.
LoadedTree LoadTree(const value::Value& input, const NodeRegistry* names, const NodeRegistry& root,
                    const value::Value& target);

}  // namespace glimmora::behaviortree
