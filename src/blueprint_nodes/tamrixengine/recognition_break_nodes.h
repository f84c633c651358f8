#pragma once
// The break nodes of folder "tamrixengine.componet.recognition": "BreakFace106", "Break Advance 134",
// "BreakIris", "Break Face Attribute" and "Break Collision" split a detection record (or a collision
// point) into plain values. Without a record the outputs are zero values; an absent field of a face,
// extra-point or iris record gives the same zero value, and arrays are passed on as the record holds
// them. "Break Face Attribute" passes its seven scores as they are.
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

std::vector<NodeDeclaration> RecognitionBreakNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
