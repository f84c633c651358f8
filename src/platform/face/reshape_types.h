#pragma once
// The face reshaper's own types and how each warps a face (pixels, y down). A level reaches the
// reshaper as a whole number; each type divides it by its range to a strength:
//   1 eyes   level 0..220,  strength level / 220: each eye magnified about its centre;
//   2 face   level 0..140,  strength level / 140: the jaw contour (points 3 to 29) pushed towards the
//            nose tip (point 46);
//   3 nose   level 0..100,  strength level / 100: the nose wings drawn in about the nose tip;
//   4 mouth  level -50..50, strength level / 50: the mouth magnified (negative: shrunk) about its
//            centre.
// Every warp is the sum of radial lenses: the point q shows the input at q + s(q), where each lens
// of centre c, radius r and pull p adds p * (1 - (|q - c| / r)^2)^2 inside its radius (a scale lens
// pulls along q - c, a push lens along its direction); where push lenses overlap, their sum is divided
// by their summed weights when those exceed 1, so the jaw moves by one lens's pull. Strengths are
// clamped to -1..1.
#include <array>
#include <vector>

#include "maths/maths.h"

namespace glimmora::face {

struct ReshapeTypes {
  static constexpr int kEyes = 1, kFace = 2, kNose = 3, kMouth = 4;
  static constexpr int kFirst = kEyes, kLast = kMouth;
  // The range a level of the type is divided by (0 for a type that is not the reshaper's).
  static double Range(int type);
};

// The lenses of one face at the given strengths (indexed by type), ready to sample.
class ReshapeLenses {
 public:
  ReshapeLenses(const std::vector<maths::vector2>& landmarks,
                const std::array<double, ReshapeTypes::kLast + 1>& strengths);
  // Where the point shows the input.
  maths::vector2 Sample(maths::vector2 point) const;
  bool Empty() const { return lenses_.empty(); }

 private:
  struct Lens {
    maths::vector2 centre;
    float radius;
    // Scale lens: pull = scale * (q - c); push lens: pull = push.
    float scale;
    maths::vector2 push;
  };
  void Scale(maths::vector2 centre, float radius, float scale);
  std::vector<Lens> lenses_;
};

}  // namespace glimmora::face
