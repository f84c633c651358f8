/*
 * Builds the two jaw model-view matrices and their inverse transposes from the rest pose, the
 * scale and the frame's attachment points; all of that must be set before UpdateModelview, which
 * caches its results for the getters.
 */
#include "platform/face/tolmi/mouth_rig.h"

#include <glm/gtc/matrix_transform.hpp>

namespace glimmora::face::tolmi {

void MouthRig::Init(const maths::vector3& teethCenter, const maths::vector3& tonguePivot) {
  teethCenter_ = teethCenter;
  tonguePivot_ = tonguePivot;
}

void MouthRig::SetRestpose(const maths::vector3& up, const maths::vector3& low) {
  restUp_ = up;
  restLow_ = low;
}

maths::Matrix44 MouthRig::Place(const maths::vector3& displacement, const maths::Matrix44& stacked) const {
  const maths::vector3 mouth = (restUp_ + restLow_) * 0.5f;
  // glm multiplies each new transform on the right, so the last call touches a vertex first:
  // centre to origin, scale, then move to the mouth.
  maths::Matrix44 m = glm::translate(stacked, mouth + displacement);
  m = glm::scale(m, maths::vector3(scale_));
  return glm::translate(m, -teethCenter_);
}

void MouthRig::UpdateModelview(const maths::vector3& up, const maths::vector3& low,
                               const maths::Matrix44& stacked) {
  upper_ = Place(up - restUp_, stacked);
  lower_ = Place(low - restLow_, stacked);
  upperInverseTranspose_ = glm::transpose(glm::inverse(upper_));
  lowerInverseTranspose_ = glm::transpose(glm::inverse(lower_));
}

}  // namespace glimmora::face::tolmi
