#pragma once
// Folders "tamrixengine.componet.frameanimation", "...light" and "...physic.rigidbody": the nodes that
// loop, play, reset and stop a frame animation, colour a light and stop a rigid body. Their "target"
// pins take the component or a scene node that holds one (component_pins.h); without one the node
// does nothing and the chain goes on.
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder FrameAnimationNodes(runtime::Runtime& rt);
NodeFolder LightNodes(runtime::Runtime& rt);
NodeFolder RigidBodyNodes(runtime::Runtime& rt);

// The folders of the engine-component nodes and of their components' events, for LibraryFolders.
std::vector<NodeFolder> EngineComponentFolders(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
