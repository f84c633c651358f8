#pragma once
// The scene loader `SceneLoader` of the runtime as the camera entry's scene-loader feature: the load
// chain loads a package's scene as the sticker scene, the frame loop updates it, the unload releases
// it, the exit releases every bundle scene, EnableMainScript switches the scenes, and the frame loop
// keeps the main camera off while a sticker scene is held; recording reaches it through the entry's
// record relay.
#include <memory>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::scenefx {

std::unique_ptr<feature::FeatureModule> MakeSceneLoaderFeature(runtime::Runtime& runtime);

}  // namespace glimmora::scenefx
