#pragma once
// The shape check of a loaded tree: whether its passes end and stay within bounds.
//
// Refused: references that lead from a node back to itself or to a node above it (any node of the
// file, referenced or not: its passes would never end); a root with more than `maxDepth` nodes on
// its longest path down (each level is a nested call); a root whose pass would visit more than
// `maxVisits` nodes, a node reached along several paths counted once per path (a file can share
// subtrees so that the count doubles with each level). The walk itself is iterative, so a hostile
// file cannot exhaust the stack while it is checked.
#include <cstdint>
#include <memory>
#include <vector>

#include "behaviortree/base_node.h"

namespace glimmora::behaviortree {

bool IsRunnableShape(const std::vector<std::unique_ptr<BaseNode>>& nodes, const BaseNode* root, int maxDepth,
                     std::int64_t maxVisits);

}  // namespace glimmora::behaviortree
