#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/layer/installation_steps.h"
#include "engine/nodes/node_lifecycle.h"
#include "engine/nodes/script_actors.h"
#include "engine/nodes/text_render.h"

namespace glimmora::engine {

// The node script lifecycle on Node, the bundle hooks of the engine's native types and the script
// actors GenericNode and JointNode with their fillers.
void InstallNodeLifecycle(runtime::Runtime& runtime) {
  InstallNodeLifecycleOperations(runtime);
  InstallNativeTypeHooks(runtime);
  InstallScriptActors(runtime);
}
// RenderText of the text node, an operation of its native class (reached by name, as scripts and
// editors call it), and the scene's glyph geometry hook (SceneNodeClasses(runtime).renderText) over it.
void InstallTextNode(runtime::Runtime& runtime) {
  InstallTextRendering(runtime);
  InstallTextNodeRenderText(runtime);
}
// RenderText of the SDF text node, an operation of its own native class, with its glyph table
// reader.
void InstallSDFTextNode(runtime::Runtime& runtime) {
  InstallSDFTextNodeRenderText(runtime);
}

}  // namespace glimmora::engine
