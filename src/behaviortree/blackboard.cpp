#include "behaviortree/blackboard.h"

namespace glimmora::behaviortree {

Blackboard::Memory& Blackboard::Select(const value::Value& treeScope, const value::Value& nodeScope) {
  if (!treeScope.truthy()) return base_;
  TreeMemory& tree = trees_[treeScope];
  if (!nodeScope.truthy()) return tree.values;
  return tree.nodes[nodeScope];
}

void Blackboard::set(std::string_view key, value::Value value, const value::Value& treeScope,
                     const value::Value& nodeScope) {
  slot(key, treeScope, nodeScope) = std::move(value);
}

value::Value Blackboard::get(std::string_view key, const value::Value& treeScope,
                             const value::Value& nodeScope) {
  const Memory& memory = Select(treeScope, nodeScope);
  auto found = memory.find(key);
  return found == memory.end() ? value::Value() : found->second;
}

value::Value& Blackboard::slot(std::string_view key, const value::Value& treeScope,
                               const value::Value& nodeScope) {
  Memory& memory = Select(treeScope, nodeScope);
  auto found = memory.find(key);
  if (found != memory.end()) return found->second;
  return memory.emplace(std::string(key), value::Value()).first->second;
}

value::Value& Blackboard::Find(const BoardLayout& layout, BoardLayout::Slot slot) {
  View* view = nullptr;
  for (const auto& kept : views_) {
    if (kept->layout == &layout && kept->serial == layout.serial()) {
      view = kept.get();
      break;
    }
  }
  if (!view) view = views_.emplace_back(std::make_unique<View>(View{&layout, layout.serial(), {}})).get();
  last_ = view;
  if (view->entries.size() <= slot) view->entries.resize(layout.size() > slot ? layout.size() : slot + 1);
  value::Value*& held = view->entries[slot];
  if (!held) {
    const BoardLayout::Entry& named = layout.entry(slot);
    held =
        named.record ? &this->slot(named.key, layout.treeScope(), named.nodeScope) : &this->slot(named.key);
  }
  return *held;
}

size_t Blackboard::nodeMemoryCount(const value::Value& treeScope) const {
  auto found = trees_.find(treeScope);
  return found == trees_.end() ? 0 : found->second.nodes.size();
}

}  // namespace glimmora::behaviortree
