#pragma once
// The processor side of the single-pass face lift `facelift` (eye, face and chin levels, up to three
// faces in one full-screen pass): its factors, constant lens tables, the three lenses, the face box,
// the landmark moves of one face and the per-frame uniform lists its warp material reads.
//
// Points are relative coordinates (landmarks.h: x from -1 to 1, y up). A "scaled" distance takes the
// y difference times the aspect ratio (height over width) before measuring; moves are plain. Lists
// are indexed from 0: landmark index i is the face record's landmark i.
#include <array>
#include <optional>
#include <span>

#include "facelift/landmarks.h"
#include "facelift/lift_levels.h"
#include "facelift/outline_lists.h"
#include "maths/maths.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift::single_pass {

// One (radius, delta) pair of a constant lens table.
struct LensPair {
  float radius;
  float delta;
};

// The contour table (9 pairs), the chin table (7) and the mouth table (15), as sent to the material.
extern const std::array<LensPair, 9> faceonepara;
extern const std::array<LensPair, 7> facetwopara;
extern const std::array<LensPair, 15> mousepara;
maths::vector2array TableUniform(std::span<const LensPair> table);

// The three strengths from the host's levels: eye 1 + level x 0.011, face and chin
// 0.48 x sqrt(level x 0.01), a face or chin level below 0 counting as 0. 0 gives 1.0, 0.0, 0.0 and
// 100 gives 2.1, 0.48, 0.48.
// They are the landmark lift's coefficients (lift_levels.h).
inline constexpr auto& EyeFactor = EyeCoefficient;
inline constexpr auto& FaceFactor = FaceCoefficient;
inline constexpr auto& ChinFactor = ChinCoefficient;

struct Factors {
  double eyecoef = 1.0;
  double facecoef = 0.0;
  double chincoef = 0.0;

  // Whether a frame with faces warps the picture: any factor away from its neutral value (a chin
  // factor above 0 counts too, so a chin-only level warps the picture its landmarks describe).
  bool Warps() const { return eyecoef != 1.0 || facecoef > 0.0 || chincoef > 0.0; }
};

// The eye lens's scale ratio: 0.0 while the eye factor is exactly 1.0, else 0.5.
using facelift::ScaleRatio;

// The small helpers of the module.
float GetVector2dLength(const maths::vector2& v);
Point arrayToVec2(float x, float y);
// (2x - 1, 2y - 1), and back by (0.5x + 0.5, 0.5y + 0.5).
Point ChangeRange(const Point& p);
Point RestoreRange(const Point& p);
// (min x, max x, min y, max y) of the points, each side widened by margin x the box's width (x) or
// height (y); the box starts from min 1 and max -1, so no points give (1 + 2m, -1 - 2m, ...) inverted.
maths::vector4 GetBoundingBox(std::span<const Point> points, float margin);

// The lenses. Eye: within scaled radius R of c, p becomes c + (1 + k (r / R - 1)^2) (p - c).
Point _UpdateEyesKeypoints(const Point& p, const Point& c, float R, float k, float aspect_ratio);
// Face: within scaled radius R of src, p moves by a x delta towards dst, a = (w / (w + (r - delta)^2))^2
// with w = R^2 - r^2; p stays when src and dst coincide.
Point _UpdateFaceKeypoints(const Point& p, const Point& src, const Point& dst, float R, float delta,
                           float aspect_ratio);
// Relative face lens: radius and delta in units of the plain src-dst distance.
Point _UpdateFaceKeypoints2(const Point& p, const Point& src, const Point& dst, float R, float delta,
                            float aspect_ratio);

// A face's pose as the lift uses it: rate = max(0, 1 - |yaw| / 40), pitch factor
// 1 + max(0, pitch / 14); a record without angles is a face looking straight on.
struct FacePose {
  float rate = 1.0f;
  float pitch = 1.0f;
};
FacePose PoseOf(const std::optional<maths::vector3>& pitchRollYaw);

// The two eye radii: landmark 74 to 54 and 77 to 59 (plain distances).
std::pair<float, float> EyeRadii(const LandmarkList& keypoints);

// What the landmark moves of one face take.
struct FaceWarp {
  Factors factors;
  float aspect_ratio = 1.0f;
  FacePose pose;
  // The lower extra points move only while makeup is loaded (and the record has exactly 134).
  bool makeupLoaded = false;
};

// Moves the face's landmarks in place: the eyes, the contour, the chin, the chin tip, the nose
// wings, then (see FaceWarp) the lower extra points. Lists of fewer than 106 landmarks stay.
void _getWarpedKeyPoints(LandmarkList& keypoints, LandmarkList& extrapoints, const FaceWarp& warp);

// The per-face uniform lists of one frame, each face's entries together, all taken before the
// landmarks move; the outline's lists are the shared ones (the box over the 106 landmarks).
struct FrameLists : OutlineLists {
  maths::vector2array leftEye, rightEye, radius, nose, mouse;
  // Ours: (face factor x rate, chin factor x rate) of every face, so each face warps with its own rate.
  maths::vector2array faceStrengths;
  // Ours: two entries a face, the box (min x, min y, max x, max y) of the points its lenses sit on
  // (the eye centres, the contour and the nose wings), then (the largest radius of its lenses, 0, 0,
  // 0). Beyond the box grown by that radius (its y side divided by the aspect ratio) no lens of the
  // face moves the picture.
  maths::vector4array reach;

  void Append(const LandmarkList& keypoints, const Factors& factors, float rate);
};

}  // namespace glimmora::facelift::single_pass
