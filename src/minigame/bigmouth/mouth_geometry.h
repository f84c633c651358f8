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

// A face's landmark list as the geometry reads it: a face record's (floats) or a list of points.
class Landmarks {
 public:
  Landmarks(const std::vector<maths::vector2>& points) : floats_(points.data()), size_(points.size()) {}
  Landmarks(const Points& points) : doubles_(points.data()), size_(points.size()) {}
  std::size_t size() const { return size_; }
  Point operator[](std::size_t i) const { return floats_ ? Point{floats_[i].x, floats_[i].y} : doubles_[i]; }

 private:
  const maths::vector2* floats_ = nullptr;
  const Point* doubles_ = nullptr;
  std::size_t size_ = 0;
};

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
double OpeningAngle(Landmarks landmarks, const paradef& p);
// Blends an angle within jerkMouthAngle of the stored one (not on the first frame), stores the
// result and clears the first-frame flag.
double DejitterAngle(CropState& state, double angle, const paradef& p);
// Blends a centre within jerkLenCenter of the stored one and stores the result.
Point DejitterCentre(CropState& state, const Point& centre, const paradef& p);
// The magnification of an angle (after the yaw factor): mouthAngleRatio × angle, at least 1.
maths::vector2 CropScale(double angle, const paradef& p);

// The extended outline landmarks (faceMouthIndex order) with the de-jittered centre as the last
// point; empty when the face lacks a landmark of the outline.
Points ExtendedOutline(Landmarks landmarks, CropState& state, const paradef& p);
// The outline vertices of the smoothed outline (SamplesPerSegment per segment, t = 0, 1/m, ...),
// then the centre: OutlineVertexCount() + 1 points.
Points SmoothedOutline(const Points& extended, const paradef& p);
// The frame's vertex points: ExtendedOutline, then SmoothedOutline (empty as the outline is).
Points FaceCoods(Landmarks landmarks, CropState& state, const paradef& p);

// The same into lists the caller keeps from frame to frame (no allocation once they have grown).
void ExtendedOutline(Landmarks landmarks, CropState& state, const paradef& p, Points& extended);
void SmoothedOutline(const Points& extended, const paradef& p, Points& points);

}  // namespace glimmora::minigame::bigmouth
