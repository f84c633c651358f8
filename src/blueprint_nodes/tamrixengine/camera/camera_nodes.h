#pragma once
// Folders "tamrixengine.componet.camera" and its "get_post_effect_parameter" and
// "set_post_effect_parameter": the nodes that read a camera's render target and its past frames,
// switch the keeping of past frames and the camera itself, and read or write whether a post effect
// runs and its parameters, one node per value kind. The camera pins take a CameraComponent or a
// scene node (component_pins.h); the post-effect pins are linked to a camera post-effect reference.
#include <vector>

#include "blueprint_nodes/node_declaration.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder CameraNodes(runtime::Runtime& rt);
NodeFolder GetPostEffectParameterNodes();
NodeFolder SetPostEffectParameterNodes();

}  // namespace glimmora::blueprint
