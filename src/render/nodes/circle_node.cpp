/*
 * Holds the vertex and index streams of a disc, fills them on CreateResource and hands them to
 * RenderNode to be drawn as triangles.
 */
#include "render/nodes/circle_node.h"

#include "render/nodes/circle_fan.h"

namespace glimmora::render {

CircleNode::CircleNode()
    : vertexstream(std::make_shared<tamrixcore::VertexStream>()),
      indicesstream(std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16)) {
  // The layout has to be in place before vertex data is pushed, so it is declared on construction.
  DeclareCircleAttributes(*vertexstream);
}

void CircleNode::CreateResource(const maths::vector2& offset, float radius, int pointCount,
                                const std::string& materialPath) {
  BuildCircleFan(*vertexstream, *indicesstream, offset, radius, pointCount);
  RenderNode::CreateResource(materialPath, tamrixcore::RM_TRIANGLES, vertexstream, indicesstream);
}

}  // namespace glimmora::render
