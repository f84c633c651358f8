#pragma once
// BoardLayout: the board entries that one tree's nodes read and write, numbered as slots.
//
// A slot names an entry as the name form of a board does: a key in base memory, or a node's record
// (a key in the node memory under the tree's id and the node's id). A node's key takes its slot the
// first time the node uses it in its tree (board_key.h); every board then finds a slot's entry by
// its name once and keeps where it lies (Blackboard::at), so reads and writes by slot cost no
// hashing. A key of base memory has one slot however many nodes name it.
//
// The layout belongs to its tree and lives as long as it; slots are never taken back, and a reload
// of the tree goes on numbering after the slots of the nodes it replaced.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "value/value.h"

namespace glimmora::behaviortree {

class BoardLayout {
 public:
  using Slot = std::uint32_t;

  // What a slot names.
  struct Entry {
    std::string key;
    bool record = false;     // a node's record, else a key of base memory
    value::Value nodeScope;  // the node's id, for records
  };

  // `treeScope` is the tree's id, also the number that tells this layout from any other of the
  // runtime (no two trees share an id).
  explicit BoardLayout(const value::Value& treeScope);
  BoardLayout(const BoardLayout&) = delete;
  BoardLayout& operator=(const BoardLayout&) = delete;

  // The slot of a key in base memory.
  Slot KeySlot(std::string_view key);
  // A new slot for a node's record: the key in the node memory of the tree's id and `nodeScope`.
  Slot RecordSlot(std::string_view key, const value::Value& nodeScope);

  const Entry& entry(Slot slot) const { return entries_[slot]; }
  std::size_t size() const { return entries_.size(); }
  const value::Value& treeScope() const { return treeScope_; }
  std::int64_t serial() const { return serial_; }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };

  value::Value treeScope_;
  std::int64_t serial_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, Slot, TextHash, std::equal_to<>> keySlots_;
};

}  // namespace glimmora::behaviortree
