#include "beauty/skin_smooth.h"

#include "core/logging.h"

namespace glimmora::beauty {

void SkinSmooth::Create(int sequence, tamrixcore::ScenePtr scene) {
  created_ = true;
  shown_ = true;
  disabled_ = false;
  sequence_ = sequence;
  scene_ = std::move(scene);
}

void SkinSmooth::Destroy() {
  created_ = false;
  scene_.reset();
  lastInput_.reset();
}

bool SkinSmooth::IsWorking() const {
  if (!created_) {
    core::ERROR("[SkinSmooth] not initialized");
    return false;
  }
  if (strength_ < kLeastStrength || !shown_) {
    core::LOG("[SkinSmooth] don't show");
    return false;
  }
  return true;
}

void SkinSmooth::Update(double timespan, int sequence, const tamrixcore::TexturePtr& input) {
  (void)timespan;
  if (!created_) return;
  disabled_ = false;
  sequence_ = sequence;
  lastInput_ = input;
  ++frames_;
}

bool SkinSmooth::SetSkinSmoothStrength(double strength) {
  strength_ = strength;
  return true;
}

bool SkinSmooth::SetMeanSkinRGBColor(double red, double green, double blue) {
  if (!created_) {
    core::ERROR("[SkinSmooth] not initialized");
    return false;
  }
  meanSkin_ = maths::vector3(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue));
  return true;
}

}  // namespace glimmora::beauty
