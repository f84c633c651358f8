/*
 * Keeps flags, strengths and a count in place of drawing; Update counts a frame while the driver
 * is created, even if it is hidden.
 */
#include "beauty/face_reshape_driver.h"

namespace glimmora::beauty {

void FaceReshapeStandIn::Create(int /*sequence*/, tamrixcore::ScenePtr /*scene*/) {
  created_ = true;
  shown_ = true;
}

bool FaceReshapeStandIn::PreUpdate(double /*timespan*/) {
  return created_ && shown_;
}

void FaceReshapeStandIn::Update(const tamrixcore::TexturePtr& /*input*/, int /*sequence*/) {
  if (created_) ++frames_;
}

bool FaceReshapeStandIn::SetFaceReshapeStrengthWithType(std::int64_t type, double strength) {
  strengths_[type] = strength;
  return true;
}

}  // namespace glimmora::beauty
