#pragma once
// Folder "tamrixengine.componet.animation": the nodes that drive an AnimationComponent (input 1
// "target", the host's at its BlueSelf default; component_pins.h): loop, play, replay (Reset then
// Play), reset, stop, the state machines and their parameters. Three of them pick one animation by
// name (animation_choice.h). "AniReset_Old" is hidden: stored graphs still run it.
#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder AnimationNodes(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
