#pragma once
// NodeRecord: one record that a node keeps on a board between ticks, under its tree's id as tree
// scope and its own id as node scope ("i", "runningChild", "startTime").
//
// The record on the tree's own stage board is found once and then held: the tree owns both that
// board and the node, and board entries never move, so the held entry stays valid for the node's
// life. Any other board (a per-person stage board, the owner's blackboard) is looked up each time.
// A node is only ever ticked with ticks of its own tree, and its id does not change once ticked.
#include <cstdint>
#include <string_view>

#include "behaviortree/base_node.h"
#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/tick.h"
#include "value/value.h"

namespace glimmora::behaviortree {

class NodeRecord {
 public:
  explicit constexpr NodeRecord(std::string_view key) : key_(key) {}

  // The record on the tick's stage board.
  value::Value& OnStage(const Tick& tick, const BaseNode& node) {
    Blackboard* stage = tick.nodestage;
    if (stage != &tick.tree->nodestage()) return stage->slot(key_, tick.tree->id(), node.id());
    if (!own_) own_ = &stage->slot(key_, tick.tree->id(), node.id());
    return *own_;
  }
  // The record on the owner's blackboard; raises the blackboard error when the tick has none.
  value::Value& OnBlackboard(const Tick& tick, const BaseNode& node) const;

  // A record read as a count: an absent record, or one that holds no whole number, counts as 0.
  static std::int64_t Count(const value::Value& record) {
    // The usual cases inline: a count, or no record yet.
    if (const std::int64_t* integer = record.as<std::int64_t>()) return *integer;
    if (record.isAbsent()) return 0;
    return record.asInteger().value_or(0);
  }
  // Stores a count. A record that holds an integer already is updated in place (the record is a
  // board entry, never a const object), which spares the general value assignment on every tick.
  static void SetCount(value::Value& record, std::int64_t count) {
    if (const std::int64_t* integer = record.as<std::int64_t>())
      *const_cast<std::int64_t*>(integer) = count;
    else
      record = value::Int(count);
  }

 private:
  std::string_view key_;
  value::Value* own_ = nullptr;
};

}  // namespace glimmora::behaviortree

namespace glimmora::behaviortree {

// The start of a timed node's period, from its "startTime" record on the owner's blackboard: a
// record that is absent or 0 is set to the clock's value now, which is then the start.
std::int64_t StartTimeOf(const Tick& tick, const BaseNode& node, const NodeRecord& record);

}  // namespace glimmora::behaviortree
