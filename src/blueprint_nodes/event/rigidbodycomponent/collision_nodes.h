#pragma once
// Folder "event.rigidbodycomponent": the nodes that start a chain when another body begins, keeps
// or ends touching a rigid body ("Begin Overlay", "Keep Overlay", "End Overlay", filtered by a name
// pattern on the other body's node, overlay_base.h) and at every update with contacts
// ("_OnCollisionEnter", whose "target" stays empty: that event carries nothing). The rigid body's
// update pushes the events while somebody listens (engine/components/physics_ar_script_wrappers.h).
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder EventRigidBodyNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
