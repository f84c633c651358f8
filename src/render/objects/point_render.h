#pragma once
// PointRender: a fixed number of points drawn with "comm:documents/material/pointrender.material",
// which takes each position as a clip-space point and colours it with POINT_COLOR.
#include <vector>

#include "maths/maths.h"
#include "render/objects/render_object.h"

namespace glimmora::render {

class PointRender : public RenderObject {
 public:
  static constexpr const char* kMaterial = "comm:documents/material/pointrender.material";

  // `count` points at (0, 0, 0, 0), the render made, the colour in POINT_COLOR.
  PointRender(int count, const maths::Color& color);

  tamrixcore::VertexStreamPtr vertexstream;

  // As PointNode's: point i to (x, y, 0, 1) for the points given; the others stay.
  void Update(const std::vector<maths::vector2>& points);
};

}  // namespace glimmora::render
