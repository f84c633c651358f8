#pragma once
// The scene-bundle effects in a runtime: the scene loader (SceneLoader), which loads editor-made
// packages as package scenes, the editor-scene manager (EditorSceneManager), whose editor scenes draw
// after the Sticker layer, and the comic sticker (DetectMagic), which plays its stages through it.
#include "bundle_loading/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "sound/install.h"

namespace glimmora::scenefx {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "scenefx",
    {&render::kLibrary, &engine::kLibrary, &bundle_loading::kLibrary, &core::kLibrary, &tamrixcore::kLibrary,
     &detection_sources::kLibrary, &sound::kLibrary, &host::kLibrary, &feature::kLibrary},
    &Install};

}  // namespace glimmora::scenefx
