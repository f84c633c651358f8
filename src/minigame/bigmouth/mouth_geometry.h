#pragma once
// The mouth crop's geometry of a frame, from the face's landmarks in relative screen coordinates
// (x right, y up, -1 to 1): the opening angle and its de-jitter, the crop's scale, the outline of
// the mouth extended about its centre and its smoothing into closed cubic Bezier segments.
//
// CropState is what a crop keeps between frames: the stored centre and angle and the first-frame
// flag; Reset puts it back as a new or restarted crop has it.
#include <vector>

#include "maths/maths.h"
#include "minigame/bigmouth/paradef.h"

namespace glimmora::minigame::bigmouth {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

using Points = std::vector<Point>;

struct CropState {
  Point centre;
  double angle = 0;
  bool firstFrame = true;
  void Reset() { *this = CropState{}; }
};

// The angle in degrees at `vertex` between the directions to `a` and `b`; 0 when the product of
// the arm lengths is below zeroJudge.
double AngleAt(const Point& vertex, const Point& a, const Point& b, const paradef& p);
// The mean of the two triples' angles (mouthAngleRefIndex, mouthAngleRefIndexAdd); 0 when the face
// lacks a landmark of them.
double OpeningAngle(const Points& landmarks, const paradef& p);
// Blends an angle within jerkMouthAngle of the stored one (not on the first frame), stores the
// result and clears the first-frame flag.
double DejitterAngle(CropState& state, double angle, const paradef& p);
// Blends a centre within jerkLenCenter of the stored one and stores the result.
Point DejitterCentre(CropState& state, const Point& centre, const paradef& p);
// The magnification of an angle (after the yaw factor): mouthAngleRatio × angle, at least 1.
maths::vector2 CropScale(double angle, const paradef& p);

// The extended outline landmarks (faceMouthIndex order) with the de-jittered centre as the last
// point; empty when the face lacks a landmark of the outline.
Points ExtendedOutline(const Points& landmarks, CropState& state, const paradef& p);
// The outline vertices of the smoothed outline (SamplesPerSegment per segment, t = 0, 1/m, ...),
// then the centre: OutlineVertexCount() + 1 points.
Points SmoothedOutline(const Points& extended, const paradef& p);
// The frame's vertex points: ExtendedOutline, then SmoothedOutline (empty as the outline is).
Points FaceCoods(const Points& landmarks, CropState& state, const paradef& p);

// The landmarks of a face record's list as points.
Points ToPoints(const std::vector<maths::vector2>& landmarks);

}  // namespace glimmora::minigame::bigmouth
