#pragma once
// Blackboard: the memory of behaviour trees between ticks, in three scopes.
//
// - Base memory: keys that node libraries and owners exchange ("timespan", "camera", ...).
// - Tree memory: one per tree scope (a tree's id), with its own keys.
// - Node memory: within a tree memory, one per node scope (a node's id).
// No tree scope selects base memory, whatever the node scope; a tree scope alone selects that tree's
// memory; both select that node's memory within it. A scope is any value but absent and false;
// numbers name scopes by value (7 and 7.0 are one scope). The same key in the three memories is
// three entries. Memories are made on first use, by get as well as by set.
//
// Entries are never removed (writing absent leaves an absent entry), so an entry keeps its address
// for the board's life: nodes may hold on to `slot` references of boards that live as long as they
// do. A board is neither copied nor moved for the same reason.
//
// Nodes reach entries by the slots of their tree's layout (`at`, board_layout.h): the board finds a
// slot's entry by its name the first time and keeps where it lies, per layout. The name forms
// (`get`, `set`, `slot`) are for owners, scripts and tests; both forms reach the same entries.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "behaviortree/board_layout.h"
#include "value/value.h"

namespace glimmora::behaviortree {

class Blackboard {
 public:
  Blackboard() = default;
  Blackboard(const Blackboard&) = delete;
  Blackboard& operator=(const Blackboard&) = delete;

  void set(std::string_view key, value::Value value, const value::Value& treeScope = value::Nil(),
           const value::Value& nodeScope = value::Nil());
  // The stored value, or absent.
  value::Value get(std::string_view key, const value::Value& treeScope = value::Nil(),
                   const value::Value& nodeScope = value::Nil());
  // The entry itself, made absent when new; its address stays valid for the board's life.
  value::Value& slot(std::string_view key, const value::Value& treeScope = value::Nil(),
                     const value::Value& nodeScope = value::Nil());

  // The entry of a layout's slot (made absent when new), found by its name the first time.
  value::Value& at(const BoardLayout& layout, BoardLayout::Slot slot) {
    const View* view = last_;
    if (view && view->layout == &layout && view->serial == layout.serial() && slot < view->entries.size())
        [[likely]] {
      if (value::Value* entry = view->entries[slot]) [[likely]]
        return *entry;
    }
    return Find(layout, slot);
  }

  // How many tree memories and, within one tree, node memories have been made.
  size_t treeMemoryCount() const { return trees_.size(); }
  size_t nodeMemoryCount(const value::Value& treeScope) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  using Memory = std::unordered_map<std::string, value::Value, TextHash, std::equal_to<>>;
  using Scoped = std::unordered_map<value::Value, Memory, value::ValueHash, value::ValueKeyEqual>;
  struct TreeMemory {
    Memory values;
    Scoped nodes;
  };

  // Where the entries of one layout's slots lie on this board (null: not looked up yet). The layout
  // is told apart by its address and serial, so a view outlives its tree harmlessly.
  struct View {
    const BoardLayout* layout;
    std::int64_t serial;
    std::vector<value::Value*> entries;
  };

  Memory& Select(const value::Value& treeScope, const value::Value& nodeScope);
  value::Value& Find(const BoardLayout& layout, BoardLayout::Slot slot);

  Memory base_;
  std::unordered_map<value::Value, TreeMemory, value::ValueHash, value::ValueKeyEqual> trees_;
  std::vector<std::unique_ptr<View>> views_;
  View* last_ = nullptr;
};

}  // namespace glimmora::behaviortree
