#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/layer/installation_steps.h"
#include "engine/nodes/node_lifecycle.h"
#include "engine/nodes/script_actors.h"

namespace glimmora::engine {

// The node script lifecycle on Node, the bundle hooks of the engine's native types and the script
// actors GenericNode and JointNode with their fillers.
void InstallNodeLifecycle() {
  InstallNodeLifecycleOperations();
  InstallNativeTypeHooks();
  InstallScriptActors();
}
// The text node (sets SceneNodeClasses().renderText) and the SDF text node (readUVInfo): filled when
// they land.
void InstallTextNode() {}
void InstallSDFTextNode() {}

}  // namespace glimmora::engine
