#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/face/face_image_behavior.h"
#include "engine/layer/installation_steps.h"
#include "engine/nodes/node_lifecycle.h"
#include "engine/nodes/script_actors.h"
#include "engine/nodes/text_render.h"

namespace glimmora::engine {

// The node script lifecycle on Node, the bundle hooks of the engine's native types and the script
// actors GenericNode and JointNode with their fillers.
void InstallNodeLifecycle() {
  InstallNodeLifecycleOperations();
  RegisterFaceImageBehaviorFile();
  InstallNativeTypeHooks();
  InstallScriptActors();
}
// RenderText of the text node and of the SDF text node, with the SDF node's glyph table reader
// (SceneNodeClasses().renderText and readUVInfo): one installation serves both node classes.
void InstallTextNode() {
  InstallTextRendering();
}
void InstallSDFTextNode() {}

}  // namespace glimmora::engine
