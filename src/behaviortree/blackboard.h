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
#include <string>
#include <string_view>
#include <unordered_map>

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

  Memory& Select(const value::Value& treeScope, const value::Value& nodeScope);

  Memory base_;
  std::unordered_map<value::Value, TreeMemory, value::ValueHash, value::ValueKeyEqual> trees_;
};

}  // namespace glimmora::behaviortree
