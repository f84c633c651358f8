#pragma once
// Folders "event.animationcomponent" ("_OnAnimationPlay", "_OnAnimationStop", "_OnAnimationEnd",
// "_OnAnimationEndWithType", "_OnAniTrigger") and "event.frameanimationcomponent"
// ("_OnFrameAnimationPlay", "_OnFrameAnimationStop", "_OnFrameAnimationEnd"): event nodes on the
// state records the animation wrappers push for their component (animation_event_node.h). Each has
// exec output "OnTrigger"; "edge" (true: only the first update of a state runs the chain) and
// "frame" are read at Run.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder AnimationEventNodes(runtime::Runtime& rt);
NodeFolder FrameAnimationEventNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
