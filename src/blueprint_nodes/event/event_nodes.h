#pragma once
// Folder "event": the start node (entered once when its blueprint starts; output 1 always 0.03) and
// the tick node (entered every frame; output 1 the frame time).
#include "blueprint_nodes/node_declaration.h"

namespace glimmora::blueprint {

NodeFolder EventNodes();

}  // namespace glimmora::blueprint
