#pragma once
// PointNode: a render wrapper that draws a fixed number of points (RM_POINTS, no indices), such as
// the detected landmarks the desktop sources show for inspection. The node is named "PointNode" and
// its render is never culled against the view: points come in the coordinates the material draws
// them in, which need not be the camera's world.
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "render/nodes/render_node.h"

namespace glimmora::render {

class PointNode : public RenderNode {
 public:
  PointNode();

  tamrixcore::VertexStreamPtr vertexstream;

  using RenderNode::CreateResource;
  // `count` points at (0, 0, 0, 0), drawn with the material; then the colour in POINT_COLOR when one
  // is given.
  void CreateResource(int count, const std::optional<maths::Color>& color, const std::string& materialPath);
  // Point i to (x, y, 0, 1), for as many points as given and the stream holds; the others stay.
  void Update(const std::vector<maths::vector2>& points);
};

}  // namespace glimmora::render
