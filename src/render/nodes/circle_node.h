#pragma once
// CircleNode: a render wrapper that draws a disc as a triangle fan (circle_fan.h), the base of the
// circular face warps: moving the centre vertex away from the middle while the rim stays pulls the
// picture inside the circle. The node keeps RenderNode's name.
#include <string>

#include "maths/maths.h"
#include "render/nodes/render_node.h"

namespace glimmora::render {

class CircleNode : public RenderNode {
 public:
  // The two streams, typed (16-bit indices) and empty.
  CircleNode();

  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indicesstream;

  using RenderNode::CreateResource;
  // The fan of `pointCount` rim points of the radius, its centre at the offset, drawn as triangles.
  void CreateResource(const maths::vector2& offset, float radius, int pointCount,
                      const std::string& materialPath);
};

}  // namespace glimmora::render
