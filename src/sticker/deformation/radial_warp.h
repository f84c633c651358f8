#pragma once
// RadialWarp: a warp circle that enlarges or shrinks the picture around its centre by its radial
// profile. Its place on the head comes from its entry (warp_entry.h); each render puts the node at
// the base position scaled by (ratiox, ratioy) — the base is never changed, so the scale never
// accumulates — and hands the material the screen positions of the circle's centre before and after
// displacement (UNIFORM_CENTERPOS, UNIFORM_NEW_CENTERPOS, after the perspective division), the render
// resolution (UNIFORM_RATIOASPECT) and the picture to deform. Without the main camera, its
// resolution or the frame's camera picture (from the selected detection source) a render only
// places the node. Reading the entry binds the profile as a 256 x 1 texture (TEXTURE_BEZIER, the
// luminance in red, green and blue) and the world radius as UNIFORM_RADIUS, which the material
// measures the profile by.
#include <cstdint>
#include <string>
#include <vector>

#include "sticker/deformation/warp_node.h"

namespace glimmora::sticker {

class RadialWarp : public WarpNode {
 public:
  RadialWarp(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // Reads the entry and builds the circle with the material; false (logged) for a malformed entry.
  bool ReadEntry(const value::Value& entry, const std::string& materialPath);
  void Render();

  std::vector<std::int64_t> refIndex;
  maths::vector3 position{0.0f};  // the base position, as read
  double ratiox = 1, ratioy = 1;
  bool contourAnchored = false;
  RadialProfile profile{};

  // The position scale that anchoring chooses (a restart recomputes it).
  void ResetPositionScale();

 private:
  // What either constructor does once the node is made: the name and the warp's slots.
  void Prepare();
};

}  // namespace glimmora::sticker
