/*
 * Builds a body frame with two cross products: the first gives the third axis, the second squares
 * N up against T.
 */
#include "avatar/halvine3d/model/util.h"

#include "maths/row_products.h"

namespace glimmora::avatar::halvine3d {

std::optional<maths::Matrix33> Util::ConstractRotationFromVector(const maths::vector3& VectorN,
                                                                 const maths::vector3& VectorT) {
  const std::optional<maths::vector3> B = UnitOrNone(glm::cross(VectorN, VectorT));
  if (!B) return std::nullopt;
  maths::vector3 N = VectorN;
  // N = (1,1,0) and T = (0,1,0) give B = (0,0,1) and a dot product of 1, so T × B replaces N with
  // (1,0,0).
  if (glm::dot(VectorN, VectorT) != 0.0f) {
    const std::optional<maths::vector3> turned = UnitOrNone(glm::cross(VectorT, *B));
    if (!turned) return std::nullopt;
    N = *turned;
  }
  return maths::MatrixOfRows(N, VectorT, *B);
}

}  // namespace glimmora::avatar::halvine3d
