#pragma once
// The two quad face lifts of the older generation, `facelifting` and `faceliftingMicroShaping`: each
// is itself one full-screen quad with a warp material in the render queue's zero layer (the Input
// layer, `Prev`), and takes one strength level for eyes and contour together. `facelifting` draws the
// camera picture through its eye and contour lenses and moves the landmarks of up to three faces the
// same way, in the face records' own lists; `faceliftingMicroShaping` registers the micro-shaping
// slots and has an empty per-frame function. Neither has a release: the quad stays in the scene.
//
// Landmark positions in the comments count from 1 (position n is list index n - 1).
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "facelift/landmarks.h"
#include "facelift/lift_services.h"
#include "render/nodes/quad_node.h"
#include "value/value.h"

namespace glimmora::facelift {

inline constexpr std::string_view kQuadLiftMaterial = "comm:documents/material/biggereyes.material";

// What both quads share: the quad, the aspect ratio, the contour positions, the level and the lenses.
class QuadFaceLift : public render::QuadNode {
 public:
  // 22 contour indices: positions 6 to 16, then 28 down to 18.
  static const std::array<std::size_t, 22> contourIdx;

  void setWarpLevel(double level) { level_ = level; }
  double level() const { return level_; }
  float aspect_ratio() const { return aspect_ratio_; }
  maths::vector2 resolution() const { return resolution_; }

  static float GetVector2dLength(const maths::vector2& v);
  static float GetDistance(const Point& a, const Point& b);
  static Point arrayToVec2(const Point& p);
  // The eye lens with ratio 0.5 and the face lens, each moving a point only while its scaled
  // distance is strictly below R; both change the point given and return it.
  Point& UpdateEyesKeypoints(Point& p, const Point& c, float R) const;
  Point& UpdateFaceKeypoints(Point& p, const Point& src, const Point& dst, float R, float delta) const;

 protected:
  explicit QuadFaceLift(LiftServices services) : services_(std::move(services)) {}
  // Registers the slots, builds the quad with the material (not flipped, shown, never culled), files
  // it in the zero layer, reads the resolution and writes the aspect ratio; level 0.
  void InitializeQuad(std::span<const std::string_view> slots, std::string_view material);
  int SlotOf(std::string_view name) const;
  void Write(std::string_view slot, const value::Value& value);

  LiftServices services_;

 private:
  std::vector<std::pair<std::string_view, int>> slots_;
  maths::vector2 resolution_{0.0f};
  float aspect_ratio_ = 1.0f;
  double level_ = 0.0;
};

// Each frame e = 1 + level x 0.22 and c = sqrt(level x 0.2); the eyes (positions 53 to 64, 73, 74,
// 76, 77) grow round positions 75 and 78 with radii 2.5 e times their distance to 74 and 77, and
// each contour landmark moves towards position 47 by (0.5184 / 0.52)^2 x 0.04 x c of its distance.
class facelifting final : public QuadFaceLift {
 public:
  static constexpr std::array<std::string_view, 10> kSlots{
      "UNIFORM_RATIOASPECT", "TEXTURE_DIFFUSE", "UNIFORM_FACESNUM", "UNIFORM_LEFT_EYE",  "UNIFORM_RIGHT_EYE",
      "UNIFORM_RADIUS",      "UNIFORM_COEF",    "UNIFORM_LEFT_PTS", "UNIFORM_RIGHT_PTS", "UNIFORM_NOSE"};

  explicit facelifting(LiftServices services) : QuadFaceLift(std::move(services)) {}

  void Initialize();
  // A new per-frame function on every call, kept in newframecallback.
  value::FunctionPtr NewframeCallback();
  const value::FunctionPtr& newframecallback() const { return newframecallback_; }

  // One frame over the faces the services give.
  void OnNewFrame();

 private:
  value::FunctionPtr newframecallback_;
};

class faceliftingMicroShaping final : public QuadFaceLift {
 public:
  static constexpr std::array<std::string_view, 15> kSlots{
      "UNIFORM_LEFT_EYES",   "UNIFORM_RIGHT_EYES",  "UNIFORM_MOUSE",     "UNIFORM_FACECOEF",
      "UNIFORM_EYE_LARGE",   "UNIFORM_FACE_NARROW", "UNIFORM_CHIN_LENG", "UNIFORM_RADIUS",
      "UNIFORM_RATIOASPECT", "UNIFORM_LEFT_PTS",    "UNIFORM_RIGHT_PTS", "UNIFORM_FOREHEAD",
      "UNIFORM_COEF",        "UNIFORM_NOSE",        "UNIFORM_FACESNUM"};

  explicit faceliftingMicroShaping(LiftServices services) : QuadFaceLift(std::move(services)) {}

  void Initialize();
  // Makes nothing and answers nothing.
  value::FunctionPtr NewframeCallback() { return nullptr; }
};

}  // namespace glimmora::facelift
