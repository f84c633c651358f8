#pragma once
// Map and list helpers of the global utilities and the map library.
//
// Where a table is required and something else is given, the helper logs an error and answers as
// for an empty table.
#include <cstdint>
#include <string>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// The number of entries of the table t.
std::int64_t TableSize(const Value& t);
// The number of entries, list part and other keys alike; 0 for no value.
std::int64_t getlength(const Value& target);
// The first key, in iteration order, whose value equals `value` (texts, numbers and booleans by
// value, other values by identity); absent when there is none.
Value getkeybyvalue(const Value& target, const Value& value);

// Copies every entry of `second` into `first`, replacing entries with equal keys.
void marge(const Value& first, const Value& second);
// A new list of the values of all the tables: the arguments in order, each one's list part in
// position order and then its other entries. With no argument (or only absent ones) it prints
// "empty var" on the standard output and gives an empty list.
TablePtr append(const Values& maps);

// A map from each entry of the list (positions 1.. up to the first gap) to start + its position,
// start being `index` or 0; a name listed twice gets its later position.
TablePtr CreatEnumTable(const Value& tbl, const Value& index = Value());
// A list of zeros, one per entry of the list (up to the first gap).
TablePtr CreatCoefTable(const Value& tbl);

// An operation that calls `method` with `target` first and then its own arguments.
FunctionPtr saveSelf(Value target, Value method);

// Every table reachable from `root` through the values of tables (records and lists), each once,
// `root` first (an iterative walk: deep or self-containing configs need no stack).
std::vector<TablePtr> ReachableTables(const TablePtr& root);

// Iteration over a table in ascending key order: numbers by value, then texts bytewise (keys of
// other kinds are logged and visited last, in iteration order). The keys are taken when the walk
// starts; each step gives the value the table holds under the key at that moment (absent for a key
// removed meanwhile). Keys added during the walk are not visited.
class SortedPairs {
 public:
  explicit SortedPairs(TablePtr table);

  class Iterator {
   public:
    Iterator(const SortedPairs* owner, size_t pos) : owner_(owner), pos_(pos) {}
    std::pair<Value, Value> operator*() const;
    Iterator& operator++() {
      ++pos_;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return pos_ != o.pos_; }
    bool operator==(const Iterator& o) const { return pos_ == o.pos_; }

   private:
    const SortedPairs* owner_;
    size_t pos_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, keys_.size()); }
  const std::vector<Value>& keys() const { return keys_; }

 private:
  TablePtr table_;
  std::vector<Value> keys_;
};
SortedPairs myPairs(const Value& t);

}  // namespace glimmora::core
