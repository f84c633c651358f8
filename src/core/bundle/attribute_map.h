#pragma once
// The attribute map of a binary class entry: the decoded form that every bundle reader receives.
//   "__typename"   the text of member 1, whatever its key
//   every further member under its key (a text, or a whole number for number keys): booleans,
//   numbers and texts as themselves, class entries as nested maps, references as reference records
//   {"__typename" "reference", "refid", "fieldName", "fieldCount", "parentName", "number"}.
// Members whose value has no field kind are left out ("Unknow type" is logged). A decode runs within
// the budget of its buffer (decode_budget.h): past it the answer is none, with a logged error.
#include <string>

#include "core/bundle/decode_budget.h"
#include "core/bundle/fdecoder.h"
#include "core/value/table.h"

namespace glimmora::core::bundle {

// `parentName` is the key of the entry in its parent entry (absent at the top); none past the budget.
TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName = {});
// The same within a budget that the caller holds across the decodes of one load.
TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName, DecodeBudget& budget);

// The memory-table form of a whole buffer: a list whose only entry holds "version", "typename" and
// "attributes"; none for a buffer that does not read.
TablePtr ReadMemoryTable(std::string bytes);

}  // namespace glimmora::core::bundle
