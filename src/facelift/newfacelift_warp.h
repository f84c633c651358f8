#pragma once
// The processor side of the five-coefficient face lift `newfacelift`: its coefficients from the
// host's five levels, the per-face values it sends to its warp material (window, eye radii, the 37
// face lens points and their 19 parameters) and the landmark warp that moves a face's landmarks the
// way the material moves the picture, so that later readers see the reshaped face.
//
// Points are relative coordinates (landmarks.h); distances that decide whether a point lies inside a
// lens are aspect-corrected (y differences times the aspect ratio), moves are plain.
#include <optional>
#include <span>

#include "facelift/landmarks.h"
#include "facelift/lift_levels.h"
#include "facelift/warp_module.h"
#include "maths/maths.h"
#include "maths/vector_arrays.h"
#include "value/value.h"

namespace glimmora::facelift {

// The five coefficients; neutral: eye 1, the others 0.
struct NewFaceLiftCoefficients {
  double eyecoef = 1.0;
  double facecoef = 0.0;
  double chincoef = 0.0;
  double nosecoef = 0.0;
  double mouthcoef = 0.0;

  // Every coefficient exactly at its neutral value.
  bool AllOff() const;
  // The host levels: a level left out keeps its coefficient.
  void SetLevels(std::optional<double> eye, std::optional<double> face, std::optional<double> chin,
                 std::optional<double> nose, std::optional<double> mouth);
};

// The face's window: the box round all landmarks padded by a fifth of its size on each side; the
// material places grid vertex (x, y) of the half-unit grid at zoom * (x, y) + centre.
struct FaceWindow {
  Point centre{0.0f, 0.0f};
  Point zoom{0.0f, 0.0f};
  // Rows (zoom.x, 0, centre.x), (0, zoom.y, centre.y), (0, 0, 0).
  maths::Matrix33 ZoomScale() const;
};
FaceWindow FaceWindowOf(const LandmarkList& keypoints);

// The two eye lenses: centres at landmarks 74 and 77, radii the distances to 54 and 59.
struct EyeLenses {
  Point c1{0.0f, 0.0f}, c2{0.0f, 0.0f};
  float r1 = 0.0f, r2 = 0.0f;
  // (r1 x eyecoef x 0.72, r2 x eyecoef x 0.72).
  maths::vector2 Radius(double eyecoef) const;
};
EyeLenses EyeLensesOf(const LandmarkList& keypoints);

// The 37 (lens point, target) entries of the face lenses: 9 upper contour pairs, 7 lower contour
// pairs, the 4 nose wing points, the chin.
maths::vector4array FacePoints(const LandmarkList& keypoints);
// Their 19 {radius, strength} entries as set up (nose wings unscaled), and for one face (the nose
// wing entries times 3 x |P(82) - P(83)|).
maths::vector2array FaceParameters();
maths::vector2array FaceParameters(const LandmarkList& keypoints);

// What one face's warp quad receives each frame, all taken before the landmarks move: the eye
// centres (UNIFORM_LEFT_EYE, UNIFORM_RIGHT_EYE) and radii (UNIFORM_RADIUS), the face strength
// facecoef x rate (UNIFORM_FACECOEF) and the chin strength chincoef x rate (UNIFORM_CHINCOEF, which
// the material's lower-face and chin lenses take so that the picture follows the chin level as the
// landmarks do), the face lens arrays (UNIFORM_FACE_PTS, FACEPARA) and the window (UNIFORM_ZOOMSCALE).
struct FaceQuadValues {
  Point leftEye{0.0f, 0.0f}, rightEye{0.0f, 0.0f};
  maths::vector2 radius{0.0f, 0.0f};
  float faceStrength = 0.0f;
  float chinStrength = 0.0f;
  maths::vector4array facePoints;
  maths::vector2array faceParameters;
  maths::Matrix33 zoomScale{0.0f};
};
FaceQuadValues FaceQuadValuesOf(const LandmarkList& keypoints, const NewFaceLiftCoefficients& coefficients,
                                float rate);

// The face lens on p: moves p towards the target by alpha x strength, where alpha falls from 1 at
// the source to 0 at radius R (aspect-corrected); outside R, or with source and target on one
// point, p stays.
Point _UpdateFaceKeypoints(const Point& p, const Point& source, const Point& target, float R, float delta,
                           float aspect_ratio);
// The same with the radius and strength taken in units of the source-target distance.
Point _UpdateFaceKeypoints2(const Point& p, const Point& source, const Point& target, float R, float delta,
                            float aspect_ratio);
// The eye lens: scales p about the centre by 1 + s (d / R - 1)^2 within radius R.
Point _UpdateEyesKeypoints(const Point& p, const Point& centre, float R, float scaleRatio,
                           float aspect_ratio);

// What the landmark warp of one face takes.
struct NewFaceLiftFace {
  const NewFaceLiftCoefficients& coefficients;
  float aspect_ratio = 1.0f;
  const value::Value& config;  // the parameter file
  float rate = 1.0f;           // the side-face rate, for the modules only
};

// Moves the face's 106 landmarks in place: the eyes, the upper and lower contour, the chin tip, the
// nose wings, then the modules' displacements (nose, then mouth). A list shorter than 106 stays.
void _getWarpedKeyPoints(LandmarkList& keypoints, const NewFaceLiftFace& face,
                         std::span<WarpModule* const> modules);

}  // namespace glimmora::facelift
