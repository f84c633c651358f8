#pragma once
// The scene-bundle effects in a runtime: the scene loader (SceneLoader), which loads editor-made
// packages as package scenes.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::scenefx {

// Installs the library into the runtime once, after the libraries it builds on (render, engine,
// bundle_loading).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::scenefx
