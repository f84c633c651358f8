#pragma once
// MouthRig: the face library's rig of the portrait's mouth inside (`libtolmi`'s native class). It
// places the teeth meshes in the portrait's mouth and moves them with the two teeth attachment points
// of the portrait model (docs/platform.md, "The mouth rig"). With c the teeth centre, up0 and low0 the
// rest attachment points, m = (up0 + low0) / 2, s the mouth scale and S the stacked model-view:
//
//   upper = S * T(m + (up - up0)) * Scale(s) * T(-c)
//   lower = S * T(m + (low - low0)) * Scale(s) * T(-c)
//
// so at rest the teeth centre sits at the middle of the mouth, the meshes scaled by s about it, and
// each jaw then follows its attachment point's displacement from rest. The tongue is drawn with the
// lower matrix: it turns about its pivot with the lower jaw (this jaw moves without turning, so the
// pivot stays where the lower jaw carries it). The inverse transposes are those of the two matrices.
//
//   tolmi::MouthRig rig;
//   rig.Init(teethCentre, tonguePivot);
//   rig.SetRestpose(up0, low0);
//   rig.SetScale(scale);
//   every frame: rig.UpdateModelview(up, low, stacked); rig.GetLowerModelview() ...
#include "maths/maths.h"

namespace glimmora::face::tolmi {

class MouthRig {
 public:
  void Init(const maths::vector3& teethCenter, const maths::vector3& tonguePivot);
  void SetRestpose(const maths::vector3& up, const maths::vector3& low);
  void SetScale(float scale) { scale_ = scale; }
  void UpdateModelview(const maths::vector3& up, const maths::vector3& low, const maths::Matrix44& stacked);

  // Identity until the first UpdateModelview.
  const maths::Matrix44& GetLowerModelview() const { return lower_; }
  const maths::Matrix44& GetUpperModelview() const { return upper_; }
  const maths::Matrix44& GetTransInvLowerModelview() const { return lowerInverseTranspose_; }
  const maths::Matrix44& GetTransInvUpperModelview() const { return upperInverseTranspose_; }

  const maths::vector3& GetTeethCenter() const { return teethCenter_; }
  const maths::vector3& GetTonguePivot() const { return tonguePivot_; }
  float GetScale() const { return scale_; }

 private:
  maths::Matrix44 Place(const maths::vector3& displacement, const maths::Matrix44& stacked) const;

  maths::vector3 teethCenter_{0.0f}, tonguePivot_{0.0f};
  maths::vector3 restUp_{0.0f}, restLow_{0.0f};
  float scale_ = 1.0f;
  maths::Matrix44 lower_{1.0f}, upper_{1.0f};
  maths::Matrix44 lowerInverseTranspose_{1.0f}, upperInverseTranspose_{1.0f};
};

}  // namespace glimmora::face::tolmi
