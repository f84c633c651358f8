#pragma once
// The sticker library's modules in their slots of the camera entry, which the library's
// installation registers in the runtime's feature catalogue:
// - the sticker system `glimmora` of the runtime as the sticker feature: it keeps the main camera
//   from start-up and hands it to every frame update (entry/sticker_feature.cpp);
// - the pupil stickers (pupilmanager) as the pupil feature: set up with the main camera, updated
//   every frame, released at unload. The entry's load chain does not load them; a caller that loads
//   a package starts them with the module's LoadConfig (pupil/pupil_feature.cpp).
#include <memory>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::sticker {

std::unique_ptr<feature::FeatureModule> MakeStickerFeature(runtime::Runtime& runtime);
std::unique_ptr<feature::FeatureModule> MakePupilFeature(runtime::Runtime& runtime);

}  // namespace glimmora::sticker
