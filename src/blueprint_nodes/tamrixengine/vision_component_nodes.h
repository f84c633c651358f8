#pragma once
// Folders "tamrixengine.componet.cartoon", "classify", "segment", "gpu_segment", "headtrack" and
// "recognition": the nodes that switch the vision components on and off, step the cartoon transfer,
// hand the GPU face-part mask to a render, read and set the followed head, ask the recognition
// component about its results and break detection records into plain values.
//
// Component pins take a component of their class or a scene node holding one (component_pins.h);
// without one a node logs that and does nothing ("Get Head ID" gives 0, "Has Result?" false, "GetFace106"
// nothing), and the chain goes on. The break nodes give zero values for a record or field that is
// absent (but "Break Face Attribute", which passes its fields as they are).
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

std::vector<NodeFolder> VisionComponentFolders(runtime::Runtime& rt);

// "FeedFaceParseRender"'s warning: the node name, the mask, the two size and the two position
// numbers, separated by blanks.
std::string FaceParseLine(const value::Value& mask, const value::Value& size, const value::Value& position);

}  // namespace glimmora::blueprint
