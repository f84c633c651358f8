#pragma once
// The processor side of the micro-shaping face lift `faceliftMicroShaping`: its fourteen adjustment
// types and their stored scales, the stretch that most of its landmark rules make, the eleven rules
// that move the 106 landmarks of one face in place, and the landmark groups its warp material reads.
//
// Positions are the face record's landmark positions counted from 1 (position n is list index
// n - 1), as the rules are written. Points are relative coordinates (x from -1 to 1, y up). The
// rules that make "clamped moves" move a point straight towards its target, by at most a radius that
// is a multiple of the face width (the distance of the eye centres, positions 105 and 106).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "facelift/landmarks.h"
#include "facelift/outline_lists.h"
#include "maths/maths.h"
#include "maths/vector_arrays.h"
#include "value/value.h"

namespace glimmora::facelift::micro_shaping {

// The adjustment types' names in type order (type n is entry n - 1).
inline constexpr std::array<std::string_view, 14> kThinFaceTypes{
    "TF_FACE",     "TF_EYE",         "TF_NARROWFACE",   "TF_LENGCHIN", "TF_THINNOSE",
    "TF_LENGNOSE", "TF_OPENCANTHUS", "TF_ANGLECANTHUS", "TF_EYEDIS",   "TF_MOUTH",
    "TF_HAIRLINE", "TF_HUMPNOSE",    "TF_LENGPHILTRUM", "TF_MACINTOSH"};
// `EnumTableThinFace`: the names as a list, in type order.
value::TablePtr EnumTableThinFace();

// What setWarpLevel stores for a type: the value over the type's divisor (type 14 and types outside
// 1 to 14 keep the value).
double StoredCoefficient(std::int64_t thinType, double value);

// The fourteen coefficients by type number (c[1] to c[14]; c[0] is unused).
struct Coefficients {
  std::array<double, 15> c{};
  double operator[](std::size_t type) const { return c[type]; }
};

// faceStretch: the displacement at `textureCoord` of a stretch from `origin` towards `target`
// within `radius` (the move at most `radius` long, fading linearly to nothing at `radius` from the
// origin, raised to `curve`). A target on the origin, or a radius that is not positive, stretches
// nothing.
Point faceStretch(const Point& textureCoord, const Point& originPosition, const Point& targetPosition,
                  float radius, float curve);

// The small helpers of the module.
float GetDistance(const Point& a, const Point& b);
Point arrayToVec2(const Point& p);
float GetVector2dLength(const maths::vector2& v);
// (min x, max x, min y, max y) of the landmarks, each side widened by paddingRatio x the box's width
// (x) or height (y); the box starts from min 1 and max -1.
maths::vector4 GetBoundingBox(const LandmarkList& keypoints, float paddingRatio);

// The eleven rules over one face's landmark list. Every rule reads the landmarks it uses when it uses
// them and moves its points in place; a rule handed a missing point (or reading a landmark the list
// lacks) logs "currentPoint is nil(typeN) !" and moves nothing.
class Rules {
 public:
  Rules(LandmarkList& keypoints, float aspect_ratio) : keypoints_(keypoints), aspect_ratio_(aspect_ratio) {}

  // The entry of a position (1 to the list's length), or null.
  Point* At(int position) const;

  Point* _UpdateFaceKeypoints1(Point* point, double c);
  Point* _UpdateFaceKeypoints2(Point* point, const Point* centre, float radius, double c);
  Point* _UpdateFaceKeypoints3(Point* point, double c, int position);
  Point* _UpdateFaceKeypoints4(Point* point, double c, int position, float weight, const Point* chin,
                               const Point* chinTarget, float normalScale, float face_width);
  void _UpdateFaceKeypoints5(Point* pointA, Point* pointB, float radius, float normalScale);
  void _UpdateFaceKeypoints6(Point* point, const Point& offset, float radius);
  void _UpdateFaceKeypoints7(Point* point, const Point* target, float normalScale, float radius);
  void _UpdateFaceKeypoints8(Point* point, const Point* eyeCentre, double angle, float normalScale,
                             float radius);
  void _UpdateFaceKeypoints9(Point* point, const Point& offset, float radius);
  void _UpdateFaceKeypoints10(Point* point, const Point& mouthCentre, float radius, float normalScale);
  void _UpdateFaceKeypoints11(Point* point, const Point& offset, float radius);

  // Runs the rules 1 to 11 whose coefficients pass their tests, in that order.
  void _getWarpedKeyPoints(const Coefficients& c);

 private:
  std::optional<float> FaceWidth() const;
  // Moves the point towards the target by at most the radius.
  static void ClampedMove(Point& point, const Point& target, float radius);

  // Rule 1's anchors (positions 10, 14, 17, 20, 24 and 47): the face as it stood when the rule
  // started, so that both sides of a face and the picture's field see the same anchors.
  const Point* Anchor(int position) const;

  LandmarkList& keypoints_;
  float aspect_ratio_;
  const LandmarkList* anchors_ = nullptr;
};

// The forehead arc of a face: the middle M of positions 1 and 33, then position 1 turned about M by
// -i x pi / 6 (i = 1 to 5), its y (M's included) divided by the aspect ratio.
std::array<Point, 6> ForeheadArc(const LandmarkList& keypoints, float aspect_ratio);

// The landmark groups of one frame, each face's entries together, taken before the landmarks move;
// the outline's lists are the shared ones (the box over the whole list).
struct FrameGroups : OutlineLists {
  maths::vector2array leftEyes, rightEyes, mouse, nose, forehead;
  // Ours: (face slimming x rate, narrow face x rate, yaw, 0) of every face, so that each face warps
  // with its own rate.
  maths::vector4array facesRate;
  // Ours: the key points the warp material moves, two to an entry (kWarpKeys, 40 entries a face).
  maths::vector4array keys;

  void Append(const LandmarkList& keypoints, float aspect_ratio, const Coefficients& c, float rate,
              float yaw);
};

// The positions of the warp material's key points, in their order (two to a vector4).
inline constexpr std::array<int, 80> kWarpKeys{
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14, 15, 16, 17, 18, 19, 20,
    21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,  33,  53, 54, 55, 56, 57, 58, 59,
    60, 61, 62, 63, 64, 73, 74, 75, 76, 77, 78, 105, 106, 44, 45, 46, 47, 48, 49, 50,
    51, 52, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,  91,  92, 93, 94, 95, 96, 99, 103};

// A face's rate: 1 - |yaw| / 40, 0 when that is negative.
float RateOf(float yaw);

}  // namespace glimmora::facelift::micro_shaping
