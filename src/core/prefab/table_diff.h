#pragma once
// Difference and patch of records (attribute maps): what a prefab instance stores is the difference
// from the prefab's record to its own, and loading patches the prefab's record with it.
//
// A difference is a plain map that holds only numbers, booleans, texts and maps, so that it has a
// difference text. It compares key by key (list positions are keys like any other):
//   "set" -> map key -> the new value (a scalar that changed, or a map where there was none)
//   "del" -> map key -> true         (keys that the new record no longer holds)
//   "sub" -> map key -> difference   (keys whose value is a map on both sides and changed inside)
// Sections without entries are left out, so the difference of two equal records is an empty map.
// Numbers compare by value: an integer and an equal floating-point number are no change.
#include <functional>

#include "core/value_names.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::core {

// Told about every value that a patch changes: (field name, old value, new value); a removed field
// has an absent new value, a new one an absent old value.
using ChangeNotify = std::function<void(const Value& field, const Value& oldValue, const Value& newValue)>;

// The difference from `from` to `to`; absent records count as empty maps. Maps of `to` that the
// difference holds are copies.
TablePtr Difference(const TablePtr& from, const TablePtr& to);

// A new record: a deep copy of `record` with the difference applied, so that patching `from` with
// Difference(from, to) gives a record deep-equal to `to`. Neither argument is changed. A difference
// read from text may have any shape: entries that are not of the layout above are skipped, and a
// nested difference for a key whose value is not a map applies to a new empty map.
TablePtr Patch(const TablePtr& record, const TablePtr& difference, const ChangeNotify& notify = {});

// Deep equality of two values: maps entry by entry at every depth, other values by ==.
bool DeepEqual(const Value& a, const Value& b);

}  // namespace glimmora::core
