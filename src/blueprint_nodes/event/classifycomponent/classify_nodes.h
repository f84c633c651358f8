#pragma once
// Folder "event.classifycomponent": "Classify" (one expression or hand gesture of a classifier
// component, per person: "OnTrigger" when shown, "OnRelease" when it ends) and "HandIndex" (follows
// a hand, preferring the index finger, and gives a point above the finger and a scale for a sticker).
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventClassifyNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
