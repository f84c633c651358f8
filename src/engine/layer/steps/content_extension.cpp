#include "engine/layer/installation_steps.h"

namespace glimmora::engine {

// Property paths of engine content: filled when they land.
void InstallContentExtension() {}

}  // namespace glimmora::engine
