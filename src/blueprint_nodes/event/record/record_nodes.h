#pragma once
// Folder "event.record": the nodes entered when recording starts and when it stops (the camera entry
// folds the host's record calls of a frame into one event).
#include "blueprint_nodes/node_declaration.h"

namespace glimmora::blueprint {

NodeFolder EventRecordNodes();

}  // namespace glimmora::blueprint
