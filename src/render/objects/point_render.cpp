/*
 * Makes a stream of `count` origin points, draws it as RM_POINTS without indices, and lets Update
 * rewrite positions in that same stream through the shared point helpers.
 */
#include "render/objects/point_render.h"

#include "render/nodes/point_stream.h"

namespace glimmora::render {

PointRender::PointRender(int count, const maths::Color& color)
    : RenderObject(Culling::Off), vertexstream(MakePointStream()) {
  PushOriginPoints(*vertexstream, count);
  PushMaterialAndMesh(kMaterial, tamrixcore::RM_POINTS, vertexstream);
  CreateRenderResource("PointRender");
  if (render) render->SetParameter(PointColorSlot(), value::Value(color));
}

void PointRender::Update(const std::vector<maths::vector2>& points) {
  WritePoints(vertexstream, render.get(), points);
}

}  // namespace glimmora::render
