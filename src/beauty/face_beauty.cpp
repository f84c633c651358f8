#include "beauty/face_beauty.h"

#include <algorithm>

#include "core/logging.h"

namespace glimmora::beauty {

void FaceBeauty::Create(int sequence, tamrixcore::ScenePtr scene) {
  created_ = true;
  shown_ = true;
  sequence_ = sequence;
  scene_ = std::move(scene);
}

void FaceBeauty::Destroy() {
  created_ = false;
  scene_.reset();
  lastInput_.reset();
}

bool FaceBeauty::PreUpdate(double timespan) const {
  (void)timespan;
  return created_ && shown_;
}

bool FaceBeauty::Update(int sequence, const tamrixcore::TexturePtr& input) {
  if (!created_) return false;
  sequence_ = sequence;
  lastInput_ = input;
  if (std::none_of(strengths_.begin(), strengths_.end(), [](double s) { return s > 0; })) return false;
  ++frames_;
  return true;
}

bool FaceBeauty::SetBeautyStrength(std::int64_t type, double strength) {
  if (type < 0 || type >= static_cast<std::int64_t>(kBeautyTypeCount)) {
    core::ERROR("FaceBeauty: no beauty type " + std::to_string(type) + " (types are 0 to 6)");
    return false;
  }
  const double held = std::clamp(strength, 0.0, 1.0);
  if (held != strength)
    core::WARNING("FaceBeauty: strength " + std::to_string(strength) + " of type " + std::to_string(type) +
                  " is held to " + std::to_string(held));
  strengths_[static_cast<std::size_t>(type)] = held;
  return true;
}

}  // namespace glimmora::beauty
