#pragma once
// The standard Wait action (wait.cpp), made by its builder for the name table.
#include <memory>

#include "behaviortree/base_node.h"
#include "behaviortree/node_args.h"

namespace glimmora::behaviortree {

std::unique_ptr<BaseNode> MakeWait(const NodeArgs& args);

}  // namespace glimmora::behaviortree
