#include "behaviortree/blackboard.h"

namespace glimmora::behaviortree {

Blackboard::Memory& Blackboard::Select(const core::Value& treeScope, const core::Value& nodeScope) {
  if (!treeScope.truthy()) return base_;
  TreeMemory& tree = trees_[treeScope];
  if (!nodeScope.truthy()) return tree.values;
  return tree.nodes[nodeScope];
}

void Blackboard::set(std::string_view key, core::Value value, const core::Value& treeScope,
                     const core::Value& nodeScope) {
  slot(key, treeScope, nodeScope) = std::move(value);
}

core::Value Blackboard::get(std::string_view key, const core::Value& treeScope,
                            const core::Value& nodeScope) {
  const Memory& memory = Select(treeScope, nodeScope);
  auto found = memory.find(key);
  return found == memory.end() ? core::Value() : found->second;
}

core::Value& Blackboard::slot(std::string_view key, const core::Value& treeScope,
                              const core::Value& nodeScope) {
  Memory& memory = Select(treeScope, nodeScope);
  auto found = memory.find(key);
  if (found != memory.end()) return found->second;
  return memory.emplace(std::string(key), core::Value()).first->second;
}

size_t Blackboard::nodeMemoryCount(const core::Value& treeScope) const {
  auto found = trees_.find(treeScope);
  return found == trees_.end() ? 0 : found->second.nodes.size();
}

}  // namespace glimmora::behaviortree
