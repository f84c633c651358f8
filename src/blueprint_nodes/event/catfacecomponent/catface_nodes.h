#pragma once
// Folder "event.catfacecomponent": "Has CatFace?" runs "OnTrigger" while (or, with "isEdge", when) its
// cat-face detector sees at least "index" cat faces (counted from 1; 0 or less counts as 1), and
// "OnRelease" once when it stops.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventCatFaceNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
