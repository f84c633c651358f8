#pragma once
// Folder "event.user": the user-event node, entered when the host's user call names the event type
// its input 1 held at Run (UserEventComboType); output 1 "extra" the host's extra value.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventUserNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
