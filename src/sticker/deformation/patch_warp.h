#pragma once
// PatchWarp: a warp circle whose centre vertex is displaced while the rim stays, so that the
// material moves the patch of picture inside it; no profile and no position scale. Each render binds
// the picture to deform.
#include <string>

#include "sticker/deformation/warp_node.h"

namespace glimmora::sticker {

class PatchWarp : public WarpNode {
 public:
  using WarpNode::WarpNode;

  // Reads the entry and builds the circle with the material; false (logged) for a malformed entry.
  bool ReadEntry(const value::Value& entry, const std::string& materialPath);
  void Render() { BindLinkedPicture(); }
};

}  // namespace glimmora::sticker
