/*
 * Numbers the board entries of one tree: a slot is the index its entry takes in a vector that only
 * grows, so a slot handed out keeps naming the same entry.
 */
#include "behaviortree/board_layout.h"

namespace glimmora::behaviortree {

BoardLayout::BoardLayout(const value::Value& treeScope)
    : treeScope_(treeScope), serial_(treeScope.asInteger().value_or(0)) {}

BoardLayout::Slot BoardLayout::KeySlot(std::string_view key) {
  if (auto found = keySlots_.find(key); found != keySlots_.end()) return found->second;
  const Slot slot = static_cast<Slot>(entries_.size());
  entries_.push_back({std::string(key), false, value::Value()});
  keySlots_.emplace(std::string(key), slot);
  return slot;
}

// Unlike KeySlot this never looks for an earlier slot, so two calls with the same key and node
// give two slots.
BoardLayout::Slot BoardLayout::RecordSlot(std::string_view key, const value::Value& nodeScope) {
  const Slot slot = static_cast<Slot>(entries_.size());
  entries_.push_back({std::string(key), true, nodeScope});
  return slot;
}

}  // namespace glimmora::behaviortree
