#pragma once
// What a node's constructor receives: the node object's `properties` from the tree file (null when
// the file gives none) and the target that the owner handed to `load`.
#include <optional>
#include <string_view>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::behaviortree {

struct NodeArgs {
  value::TablePtr properties;
  value::Value target;
};

// A number property: absent when the properties do not hold the key; a value of another kind is a
// malformed tree and raises "input file is not a valid tree".
std::optional<double> NumberProperty(const NodeArgs& args, std::string_view key);

}  // namespace glimmora::behaviortree
