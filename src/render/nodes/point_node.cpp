/*
 * One position stream, made with the node, gets its vertices from CreateResource and new
 * coordinates from Update, so the vertices pushed at creation cap how many points an update can
 * move.
 */
#include "render/nodes/point_node.h"

#include "render/nodes/point_stream.h"

namespace glimmora::render {

PointNode::PointNode() : vertexstream(MakePointStream()) {
  SetName("PointNode");
  if (render) render->EraseRenderProperty(tamrixcore::RP_CULL);
}

void PointNode::CreateResource(int count, const std::optional<maths::Color>& color,
                               const std::string& materialPath) {
  // Appends to the stream: two calls with 5 leave 10 vertices.
  PushOriginPoints(*vertexstream, count);
  RenderNode::CreateResource(materialPath, tamrixcore::RM_POINTS, vertexstream);
  if (color) SetParameter(PointColorSlot(), value::Value(*color));
}

void PointNode::Update(const std::vector<maths::vector2>& points) {
  WritePoints(vertexstream, render.get(), points);
}

}  // namespace glimmora::render
