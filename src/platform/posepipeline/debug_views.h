#pragma once
// The pose debug views of the avatar test entries: "avatar.posedection.debugske" (debugske, the 3D
// pose) and "avatar.posedection.debug2d" (debug2d, the 2D pose). Each draws a pose's joints as points
// and its bones (kBones) as rows of kBoneSamples points between their joints, in one point render of
// kPointMaterial made by Initialize in the default scene of that moment, over the picture in a square
// inset of the screen: the 3D view at the bottom right (a front view: x to the right, y up, z left
// out), the 2D view at the bottom left (image points, y down). The pose is fitted into the inset,
// keeping its proportions, its bounds centred; a pose of one point, or of coincident ones, sits at the
// inset's centre. A pose of fewer than 14 joints hides the view; the joints past 14 are not drawn.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "maths/maths.h"
#include "render/nodes/point_node.h"

namespace glimmora::posepipeline {

inline constexpr const char* kPointMaterial = "comm:documents/material/pointrender.material";
inline constexpr int kPoseJoints = 14;
inline constexpr int kBoneSamples = 5;
// Joints counted from 1: the four limbs, the head chain, the shoulder and hip lines and the sides.
inline constexpr std::array<std::pair<int, int>, 13> kBones{{{1, 2},
                                                             {2, 3},
                                                             {4, 5},
                                                             {5, 6},
                                                             {7, 8},
                                                             {8, 9},
                                                             {10, 11},
                                                             {11, 12},
                                                             {13, 14},
                                                             {1, 4},
                                                             {7, 10},
                                                             {1, 7},
                                                             {4, 10}}};
inline constexpr int kViewPoints = kPoseJoints + static_cast<int>(kBones.size()) * kBoneSamples;

// An inset of the screen in clip space: its centre and half its side.
struct Inset {
  maths::vector2 centre;
  float halfSide;
};

// The clip-space points of a pose given in a plane (x right, y up), fitted into the inset: the joints,
// then each bone's samples in kBones order.
std::vector<maths::vector2> ViewPoints(const std::vector<maths::vector2>& joints, const Inset& inset);

class PoseView {
 public:
  PoseView(Inset inset, maths::Color colour) : inset_(inset), colour_(colour) {}
  void Initialize();
  // The joints already in the plane of the view (x right, y up).
  void Show(const std::vector<maths::vector2>& joints);

  const std::shared_ptr<render::PointNode>& Render() const { return points_; }
  const Inset& Where() const { return inset_; }

 private:
  Inset inset_;
  maths::Color colour_;
  std::shared_ptr<render::PointNode> points_;
};

class debugske {
 public:
  static constexpr Inset kInset{{0.7f, -0.7f}, 0.28f};
  void Initialize() { view_.Initialize(); }
  // The 3D pose in the avatar's frame (y up), any unit.
  void Draw(const std::vector<maths::vector3>& pose3d);
  PoseView& View() { return view_; }

 private:
  PoseView view_{kInset, {1.0f, 0.8f, 0.1f, 1.0f}};
};

class debug2d {
 public:
  static constexpr Inset kInset{{-0.7f, -0.7f}, 0.28f};
  void Initialize() { view_.Initialize(); }
  // The 2D pose in image points (y down).
  void Draw(const std::vector<maths::vector2>& pose2d);
  PoseView& View() { return view_; }

 private:
  PoseView view_{kInset, {0.1f, 0.8f, 1.0f, 1.0f}};
};

}  // namespace glimmora::posepipeline
