#pragma once
// FaceMorph: the face library's homography warp between two faces (`libtolmi`'s native class). Given
// the landmark lists of a source and a target face (258 numbers each: x, y of 129 points), it fits
// the homography H that carries the source points onto the target ones (normalised DLT, least squares
// over every point) and, for a progress alpha, the two warps that bring both faces to the shape in
// between:
//   source matrix  S(alpha) = (1 - alpha) I + alpha H      (H scaled so that H[2][2] = 1)
//   target matrix  T(alpha) = S(alpha) H^-1                (the inverse of the rest of the way)
// so S(0) = I (the source unmoved), T(1) = I (the target unmoved), and where H fits exactly both
// warped lists meet at S(alpha) applied to the source. Matrices act on column vectors (x, y, 1) in
// pixels of the warped image, whose size SetSize gives (the source picture's); a warped point is its
// matrix applied to its landmark, divided by the third component.
//
//   tolmi::FaceMorph morph;
//   morph.SetSize(720, 960);
//   morph.Reset(source, target);
//   morph.Update(0.4f);
//   filterOfSource.SetHomoGraphyMatrix(morph.GetInterHomographyMat());
//
// Lists of another length than 258 (or points that fix no homography) leave H the identity. Methods
// are virtual so that a host's (or a test's) own library can stand in.
#include <optional>
#include <span>
#include <vector>

#include "maths/maths.h"

namespace glimmora::face::tolmi {

class FaceMorph {
 public:
  static constexpr std::size_t kLandmarkValues = 258;

  virtual ~FaceMorph() = default;

  virtual void SetSize(float width, float height);
  virtual void Reset(std::span<const float> source, std::span<const float> target);
  virtual void Update(float alpha);
  virtual maths::Matrix33 GetInterHomographyMat() const { return inter_; }
  virtual maths::Matrix33 GetInverseInterHomographyMat() const { return inverseInter_; }
  virtual std::vector<float> GetWarppedSrcPoints() const;
  virtual std::vector<float> GetWarppedDstPoints() const;

  // The fitted source-to-target homography, and the size last set.
  const maths::Matrix33& Homography() const { return homography_; }
  maths::vector2 Size() const { return size_; }

 private:
  maths::vector2 size_{0.0f, 0.0f};
  std::vector<float> source_, target_;
  maths::Matrix33 homography_{1.0f};
  maths::Matrix33 inter_{1.0f};
  maths::Matrix33 inverseInter_{1.0f};
};

// The homography (scaled to H[2][2] = 1) that carries the points `from` onto `to` (x, y pairs) in the
// least-squares sense of the normalised DLT; none for fewer than four pairs, lists of unequal length or
// points that fix none.
std::optional<maths::Matrix33> FitHomography(std::span<const float> from, std::span<const float> to);

// The matrix applied to each (x, y) pair, divided by the third component.
std::vector<float> ApplyHomography(const maths::Matrix33& matrix, std::span<const float> points);

}  // namespace glimmora::face::tolmi
