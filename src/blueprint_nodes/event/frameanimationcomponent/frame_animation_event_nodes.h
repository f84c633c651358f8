#pragma once
// Folder "event.frameanimationcomponent": "_OnFrameAnimationPlay", "_OnFrameAnimationStop" and
// "_OnFrameAnimationEnd" on the state records a FrameAnimationComponent pushes for its entities
// (animationcomponent/animation_event_node.h): exec output "OnTrigger", "edge" read at Run.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder FrameAnimationEventNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
