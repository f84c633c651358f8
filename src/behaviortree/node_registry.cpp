/*
 * Keeps node builders by name, with a separate list for registration order; a refused registration
 * changes neither.
 */
#include "behaviortree/node_registry.h"

#include "core/logging.h"

namespace glimmora::behaviortree {

bool NodeRegistry::Register(std::string name, NodeBuilder builder) {
  if (!builder) {
    core::ERROR("behavior tree node class " + name + " has no builder");
    return false;
  }
  if (builders_.contains(name)) {
    core::ERROR("behavior tree node class " + name + " is registered already");
    return false;
  }
  // The list takes its copy first, because the next line moves `name` into the map.
  order_.push_back(name);
  builders_.emplace(std::move(name), std::move(builder));
  return true;
}

const NodeBuilder* NodeRegistry::Find(std::string_view name) const {
  auto found = builders_.find(name);
  return found == builders_.end() ? nullptr : &found->second;
}

}  // namespace glimmora::behaviortree
