#pragma once
// The sticker system's pupil stickers (pupilmanager) as the camera entry's pupil feature: set up
// with the main camera, updated every frame, released at unload. The entry's load chain does not
// load them; a caller that loads a package starts them with the module's LoadConfig.
#include <memory>

#include "feature/feature_module.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::sticker {

std::unique_ptr<feature::FeatureModule> MakePupilFeature(runtime::Runtime& runtime);

}  // namespace glimmora::sticker
