#pragma once
// The scene-bundle effects in a runtime: the scene loader (SceneLoader), which loads editor-made
// packages as package scenes, the editor-scene manager (EditorSceneManager), whose editor scenes draw
// after the Sticker layer, and the comic sticker (DetectMagic), which plays its stages through it.
#include "runtime/library.h"

namespace glimmora::scenefx {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::scenefx
