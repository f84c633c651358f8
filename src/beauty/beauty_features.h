#pragma once
// The beauty features' modules, each in its slot of the camera entry and serving its own host
// entries: skin smoothing ("SkinSmooth" layer), face beauty ("FaceBeautify"), the face reshape and
// the face lift (both "FaceLift") and sharpen ("Sharpen"). The library's installation registers them
// in the runtime's feature catalogue.
#include <memory>

#include "feature/feature_module.h"

namespace glimmora::beauty {

std::unique_ptr<feature::FeatureModule> MakeSkinSmoothFeature();
std::unique_ptr<feature::FeatureModule> MakeFaceBeautyFeature();
std::unique_ptr<feature::FeatureModule> MakeFaceReshapeFeature();
std::unique_ptr<feature::FeatureModule> MakeFaceLiftFeature();
std::unique_ptr<feature::FeatureModule> MakeSharpenFeature();

}  // namespace glimmora::beauty
