#pragma once
// Folder "material": the nodes that make render targets, materials and textures while a graph runs,
// read and replace a render component's materials ("GetMat", "SetMat"), and set one declared
// parameter of a material by name (material_parameter_nodes.h). Every creation pulse makes a new
// entity; textures and render targets are ready when the node's exec output fires.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

// The path "CreateTex2D" takes when its path input carries none.
inline constexpr const char* kNilTexPath = "comm:documents/texture/material/defnormal.png";

NodeFolder MaterialNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
