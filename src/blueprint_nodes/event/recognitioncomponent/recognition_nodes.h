#pragma once
// Folder "event.recognitioncomponent": the event nodes that start a graph's chains from a recognition
// component's results, listened to by the component's content path (the stored member `component`
// first, then input 1 "component").
// - "Face 106", "Advance 134", "Iris": the whole array of per-face records of their detection type;
//   "OnTrigger" on every event whose array holds a record.
// - "... with index" and "Face Attribute with index" (RecognitionBase): the record of face "index"
//   (from 1; 0 or below is 1), "OnTrigger" while it is present (with "isEdge" only on its appearance)
//   and "OnRelease" once when it goes.
// - "Has Face?": whether the frame has at least "index" faces, by the same rule, on the HasFace event.
// A component without the node's detection type fails the indexed nodes' and "Has Face?"'s compile
// with NOT_ENABLE; the whole-array nodes keep the hint and pass, and then never run.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventRecognitionNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
