#pragma once
// The green point renders the desktop sources draw over the camera picture for inspection: one per
// face slot, each showing the relative landmarks of the face in its place.
#include <cstddef>
#include <memory>
#include <vector>

#include "detection/records/face_info.h"
#include "detection_sources/detection_names.h"
#include "render/nodes/point_node.h"

namespace glimmora::detection_sources {

inline constexpr const char* kPointRenderMaterial = "comm:documents/material/pointrender.material";

// A point render of `count` points, colour (0, 1, 0, 1), hidden.
std::shared_ptr<render::PointNode> MakeDebugPointRender(int count);

class DebugPoints {
 public:
  // `slots` renders of `count` points each (MakeDebugPointRender).
  void Create(int count, std::size_t slots);
  // Render k shows face k's relative landmarks and is hidden where there is no face k; a face
  // beyond the renders gets none. No faces hides every render.
  void Show(const FaceList* faces);
  void HideAll() { Show(nullptr); }

  std::vector<std::shared_ptr<render::PointNode>> renders;
};

}  // namespace glimmora::detection_sources
