#pragma once
// The stored folders below "mathfunction" (casts, comparisons, operators, vectors, rotations,
// geometry, random draws, trigonometry), in the order the library registers them.
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

std::vector<NodeFolder> MathFunctionFolders(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
