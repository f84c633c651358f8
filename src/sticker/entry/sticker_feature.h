#pragma once
// The sticker system `glimmora` of the runtime as the camera entry's sticker feature: it keeps the
// main camera from start-up and hands it to every frame update.
#include <memory>

#include "feature/feature_module.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::sticker {

std::unique_ptr<feature::FeatureModule> MakeStickerFeature(runtime::Runtime& runtime);

}  // namespace glimmora::sticker
