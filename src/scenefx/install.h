#pragma once
// The scene-bundle effects in a runtime: the scene loader (SceneLoader), which loads editor-made
// packages as package scenes, the editor-scene manager (EditorSceneManager), whose editor scenes draw
// after the Sticker layer, and the comic sticker (DetectMagic), which plays its stages through it.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::scenefx {

// Installs the library into the runtime once, after the libraries it builds on (render, engine,
// bundle_loading, detection_sources, host).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::scenefx
