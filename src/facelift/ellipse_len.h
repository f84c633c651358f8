#pragma once
// EllipseLen: the oblique elliptic scale lens. It magnifies (or shrinks) what lies inside an ellipse
// laid along the face direction around the centre of four landmarks: the eyes (InitEyeParams) and the
// mouth (InitMouthParams). Inside the core (r_m) the content is scaled by 1 + scale about the centre;
// between r_m and R the sampling radius rises linearly from r to R, so the warp is continuous at both
// borders and vanishes at R.
//
// The lens keeps the configuration's own lists: param {intensity, ellipse factor} and radiusfactor
// {outer, inner} (factors of the feature's width), read at every set-up, so that an edit of the
// configuration reaches the lens at the next one. An entry that is missing or not a number reads 0.
//
// Where the formulas would divide by zero the lens is inert instead (every displacement (0, 0)): a
// zero inner radius, a scale of -1 or below, or a mouth whose ellipse ratio cannot be taken.
#include <array>

#include "facelift/landmarks.h"
#include "facelift/len.h"
#include "value/value.h"

namespace glimmora::facelift {

class EllipseLen {
 public:
  static constexpr float eps = 0.00001f;

  // cornerIdx: the landmark ids of the top, bottom, left and right points.
  EllipseLen(std::array<LandmarkId, 4> cornerIdx, value::TablePtr param, value::TablePtr radiusfactor)
      : cornerIdx(cornerIdx), param(std::move(param)), radiusfactor(std::move(radiusfactor)) {}

  const std::array<LandmarkId, 4>& GetCornerIdx() const { return cornerIdx; }

  // kp1..kp4: the current top, bottom, left and right points.
  void InitEyeParams(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
                     const Point& facedir, float coef, float aspect_ratio);
  // dy_add: extra height added on both lips.
  void InitMouthParams(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
                       const Point& facedir, float coef, float dy_add);
  // The displacement at the point; the flag is 1 in every case.
  LensWarp WarpObliqueEllipseScale(const Point& currentPoint, float aspect_ratio) const;

  std::array<LandmarkId, 4> cornerIdx;
  value::TablePtr param;
  value::TablePtr radiusfactor;
  // Per-frame fields of the set-up.
  Point center{0.0f, 0.0f};
  Point facedir{1.0f, 0.0f};
  float ellipse_alpha = 1.0f;
  float scale = 0.0f;
  float r_m = 0.0f;     // radius of the scaled core
  float r = 0.0f;       // inner radius before scaling
  float R = 0.0f;       // outer radius
  bool active = false;  // false where the set-up found no lens to make (or one that moves nothing)

 private:
  void Finish(const Point& kp1, const Point& kp2, const Point& kp3, const Point& kp4,
              const Point& facedirection, float width, float ratio, float coef);
};

}  // namespace glimmora::facelift
