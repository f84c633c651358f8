#pragma once
// NodeRecord: one record that a node keeps on a board between ticks, under its tree's id as tree
// scope and its own id as node scope ("i", "runningChild", "startTime").
//
// The record takes its slot in the tree's layout at its first use (board_key.h), so on every board,
// the tree's stage board, a per-person stage board or the owner's blackboard, it is found by index.
// A node is only ever ticked with ticks of its own tree, and its id does not change once ticked.
#include <cstdint>
#include <string_view>

#include "behaviortree/base_node.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/board_key.h"
#include "behaviortree/tick.h"
#include "value/value.h"

namespace glimmora::behaviortree {

class NodeRecord {
 public:
  explicit constexpr NodeRecord(std::string_view key) : key_(key) {}

  // The record on the tick's stage board.
  value::Value& OnStage(const Tick& tick, const BaseNode& node) {
    return tick.nodestage->at(*tick.layout, SlotIn(*tick.layout, node));
  }
  // The record on the owner's blackboard; raises the blackboard error when the tick has none.
  value::Value& OnBlackboard(const Tick& tick, const BaseNode& node) {
    if (!tick.blackboard) [[unlikely]]
      NoBlackboard();
    return tick.blackboard->at(*tick.layout, SlotIn(*tick.layout, node));
  }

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
  [[noreturn]] static void NoBlackboard();
  BoardLayout::Slot SlotIn(BoardLayout& layout, const BaseNode& node) {
    return held_.In(layout, [&](BoardLayout& l) { return l.RecordSlot(key_, node.id()); });
  }

  std::string_view key_;
  HeldSlot held_;
};

}  // namespace glimmora::behaviortree

namespace glimmora::behaviortree {

// The time on the clock since the start of a timed node's period, kept in its "startTime" record on
// the owner's blackboard: a record that is absent or 0 is set to the clock's value now, which is then
// the start.
double ElapsedSinceStart(const Tick& tick, const BaseNode& node, NodeRecord& record);

}  // namespace glimmora::behaviortree
