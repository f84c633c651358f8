#pragma once
// The memory form of a scene bundle written straight from the writer's info entries: the list whose
// only entry is the top table {version, attributes, typename}, each class an attribute map as the
// memory encoder (MEncoder) writes it, through SerializationTool::_SerializeCls: "__typename", then
// "__reference_uuid", then each stored member in the members' order (numbers as doubles, booleans,
// texts, references as reference records carrying their key, the count of stored members, their
// position and the parent's key, classes as nested maps). The same tables, key for key and in the
// same order, without an encoder object per class.
#include <cstdint>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// The memory form of the first info entry of a traversal's list (an empty top table when the list
// holds none).
TablePtr WriteMemoryForm(const TablePtr& entries, std::int64_t version);

}  // namespace glimmora::core::bundle
