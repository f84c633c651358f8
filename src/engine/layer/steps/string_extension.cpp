#include "core/helpers/text.h"
#include "engine/layer/installation_steps.h"

namespace glimmora::engine {

// tovector is the global helpers' one definition (core/helpers/text.h); the engine layer installs
// nothing of its own, so both names reach the same operation.
void InstallStringExtension() {}

}  // namespace glimmora::engine
