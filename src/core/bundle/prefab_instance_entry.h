#pragma once
// Prefab instances on the write path: in the editor, an engine object whose PrefabPath is set is
// stored as its prefab's path and the difference from the prefab's record to its own, instead of in
// full (see core/prefab/prefab_tool.h for the stored form and the difference text).
#include <string>

#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// The entry to store in place of `info` (the object's info entry): a "PrefabNode" entry whose
// members are the texts "PrefabPath" and "Diff", carrying a fresh static id as "fieldname". When the
// prefab cannot be read: logs "origin prefab path is not exist, generate new prefab" and answers
// `info` itself, so the object is stored in full.
TablePtr GenerateSerializationInfo(const std::string& prefabPath, const TablePtr& info);

// The record a stored file would give for an info entry: written into a bundle of version 1 and
// read back, so numbers are doubles, empty texts absent and references reference records.
TablePtr RecordOfEntry(const TablePtr& info);

}  // namespace glimmora::core::bundle
