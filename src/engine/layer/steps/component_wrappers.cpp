#include "engine/layer/installation_steps.h"

namespace glimmora::engine {

// The per-scene component hook registry: sets SceneHookPasses() when it lands.
void InstallComponentHookRegistry() {}

// The component extensions, in their fixed order: filled as the component wrappers land.
void InstallComponentExtensions() {}

}  // namespace glimmora::engine
