#pragma once
// The memory form of a scene bundle written from the writer's info entries: the list whose only entry
// is the top table {version, attributes, typename}, each class an attribute map as the memory encoder
// (MEncoder) writes it (form_map.h). The same tables, key for key and in the same order, without an
// encoder object per class. Scenes are written to the memory form straight from their members
// (memory_form_writer.h); this is the form of entries that type writers, prefab differences and
// other callers of the entries make.
#include <cstdint>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// The memory form of the first info entry of a traversal's list (an empty top table when the list
// holds none).
TablePtr WriteMemoryForm(const TablePtr& entries, std::int64_t version);

}  // namespace glimmora::core::bundle
