#pragma once
// Folder "user": the nodes through which a graph deals with the host app: get_photo, get_user_name,
// get_birth_day and trigger_unload ask and wait (request_nodes.h).
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder UserNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
