#pragma once
// Len: the push lens. It sits on one landmark (its source) and pushes it towards or away from a second
// landmark (its target) with a radial fall-off. paramX and paramY are the push along and across the
// face direction, in units of the source-target distance before the module's coefficient;
// radiusfactor is the radius in those units. InitParams sets the lens up for one face and frame;
// TransformWarp answers the displacement at a point (the offset from the point to where the image
// warp samples there: the driver moves a landmark by its negative).
//
// Distances are aspect-corrected and the vertical part is measured against the reference aspect
// ratio 1.765, so a lens keeps its shape on screens of any aspect ratio.
//
// Where the formulas would divide by zero the lens is inert instead: coinciding source and target,
// a zero face direction or a non-positive aspect ratio give no displacement, never NaN.
#include <cstddef>

#include "facelift/landmarks.h"

namespace glimmora::facelift {

// A displacement and whether the point lay inside the lens (1) or not (0).
struct LensWarp {
  Point displacement{0.0f, 0.0f};
  int flag = 0;
};

class Len {
 public:
  static constexpr float eps = 0.00001f;
  static constexpr float aspect_ratio_ref = 1.765f;  // not 16/9
  static constexpr float guard = 0.0001f;            // added to the push length before dividing

  // srcIdx and dstIdx are indices of the landmark list (landmarks.h).
  Len(std::size_t srcIdx, std::size_t dstIdx, float paramX, float paramY, float radiusfactor)
      : srcIdx(srcIdx), dstIdx(dstIdx), paramX(paramX), paramY(paramY), radiusfactor(radiusfactor) {}

  std::size_t GetSrcIdx() const { return srcIdx; }
  std::size_t GetDstIdx() const { return dstIdx; }

  // src and dst are the current source and target points, facedir the unit face direction, coef the
  // module's effective coefficient (already multiplied by its rate).
  void InitParams(const Point& src, const Point& dst, const Point& facedir, float coef, float aspect_ratio);
  // Inside the radius (the radius itself included): the displacement and 1; else (0, 0) and 0.
  LensWarp TransformWarp(const Point& currentPoint, float aspect_ratio) const;

  // Constructor fields.
  std::size_t srcIdx, dstIdx;
  float paramX, paramY, radiusfactor;
  // Per-frame fields of InitParams.
  float deltax = 0.0f, deltay = 0.0f;  // the negated push direction
  float delta = 0.0f;                  // push length
  float radius = 0.0f;
  Point srcToUse{0.0f, 0.0f};                            // the source, y times the aspect ratio
  Point dir_face_x{0.0f, 0.0f}, dir_face_y{0.0f, 0.0f};  // the unit direction along and across the face
};

}  // namespace glimmora::facelift
