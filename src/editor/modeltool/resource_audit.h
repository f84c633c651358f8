#pragma once
// The resource audit of a models folder R (ending in "/"): every leaf value (at any depth, keys left
// out; texts as they are, numbers as in the OBJ lines, booleans "true"/"false") of every ".json" file
// directly in R is checked:
//   a value containing "data/"  "data file doesn't exist: " + v + " configured in " + file when R + v
//                               is no file; its last path component counts as used either way;
//   another value               "file path format is wrong: " + v + " configured in " + file when it
//                               names a file of R;
// a value that climbs with ".." names no file of R. Then every file below R + "data" (by its bare
// name, at any depth) that no value used logs "data resource is not in use: " + name.
#include <string>

#include "core/core_fwd.h"

namespace glimmora::editor::modeltool {

void AuditResources(core::OrvelJson& json, const std::string& root);

}  // namespace glimmora::editor::modeltool
