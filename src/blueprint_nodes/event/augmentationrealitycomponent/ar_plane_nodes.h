#pragma once
// Folder "event.augmentationrealitycomponent": "Has any plane?" runs "OnTrigger" while (or, with
// "isEdge", when) its AR plane component reports a placed plane of a known kind, and "OnRelease" when
// an event reports a plane of no kind. Losing the plane pushes no event, so it runs nothing then.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventARPlaneNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
