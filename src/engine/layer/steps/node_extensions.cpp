#include "engine/layer/installation_steps.h"

namespace glimmora::engine {

// The node script lifecycle: filled when it lands.
void InstallNodeLifecycle() {}
// The text node (sets SceneNodeClasses().renderText) and the SDF text node (readUVInfo): filled when
// they land.
void InstallTextNode() {}
void InstallSDFTextNode() {}

}  // namespace glimmora::engine
