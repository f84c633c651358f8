#pragma once
// BoardKey: a key of base memory that a node reads and writes on the owner's board ("timespan",
// "facescope", ...). It takes its slot in the tree's layout at its first use, and again should the
// node ever be used with another tree; after that a read or write is an index into the board's view
// of the layout (board_layout.h), and the entry is read in place, not copied out.
//
// Also the in-place readers and writers of the scalar entries nodes keep.
#include <cstdint>
#include <string_view>

#include "behaviortree/blackboard.h"
#include "behaviortree/board_layout.h"
#include "behaviortree/tick.h"
#include "value/value.h"

namespace glimmora::behaviortree {

// A slot of one layout, held by a node: taken on first use, taken anew for another layout.
class HeldSlot {
 public:
  template <class Take>
  BoardLayout::Slot In(BoardLayout& layout, Take&& take) {
    if (layout_ != &layout || serial_ != layout.serial()) [[unlikely]] {
      slot_ = take(layout);
      layout_ = &layout;
      serial_ = layout.serial();
    }
    return slot_;
  }

 private:
  const BoardLayout* layout_ = nullptr;
  std::int64_t serial_ = 0;
  BoardLayout::Slot slot_ = 0;
};

class BoardKey {
 public:
  explicit constexpr BoardKey(std::string_view key) : key_(key) {}

  // The entry on the tick's owner board, which the caller has checked is there.
  value::Value& On(const Tick& tick) { return On(*tick.blackboard, *tick.layout); }
  // The entry on any board, through a tree's layout.
  value::Value& On(Blackboard& board, BoardLayout& layout) {
    return board.at(layout, held_.In(layout, [this](BoardLayout& l) { return l.KeySlot(key_); }));
  }
  std::string_view name() const { return key_; }

 private:
  std::string_view key_;
  HeldSlot held_;
};

// An entry read as a number: integers and numbers as double, anything else `fallback`.
inline double NumberIn(const value::Value& entry, double fallback) {
  if (const double* number = entry.as<double>()) return *number;
  if (const std::int64_t* integer = entry.as<std::int64_t>()) return static_cast<double>(*integer);
  return fallback;
}

// Stores a number. An entry that holds a number already is updated in place (entries are board
// entries, never const objects), which spares the general value assignment on every tick.
inline void StoreNumber(value::Value& entry, double number) {
  if (const double* held = entry.as<double>())
    *const_cast<double*>(held) = number;
  else
    entry = value::Num(number);
}

}  // namespace glimmora::behaviortree
