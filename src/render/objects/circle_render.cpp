/*
 * Builds a unit disc once at construction and afterwards only moves, scales or parameterises it.
 * The base constructor has already made the node and render, to which the transform, fan and
 * material are then added.
 */
#include "render/objects/circle_render.h"

#include "render/nodes/circle_fan.h"

namespace glimmora::render {

CircleRender::CircleRender(const maths::vector2& offset, int pointCount, const std::string& materialPath)
    : RenderObject(Culling::AsTheEngineHasIt),
      vertexstream(std::make_shared<tamrixcore::VertexStream>()),
      indicesstream(std::make_shared<tamrixcore::IndicesStream>(tamrixcore::IT_UINT16)) {
  // The cast yields null if no transform was made; the setters below then do nothing.
  trans = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
      node->CreateComponent(tamrixcore::CT_TRANSFORM));
  // The attributes are declared before the fan pushes vertices into them. Indices are 16-bit, so
  // the fan's vertex numbers must stay within 65535.
  DeclareCircleAttributes(*vertexstream);
  BuildCircleFan(*vertexstream, *indicesstream, offset, 1.0f, pointCount);
  PushMaterialAndMesh(materialPath, tamrixcore::RM_TRIANGLES, vertexstream, indicesstream);
  CreateRenderResource("CircleRender");
}

void CircleRender::SetLocalPosition(const maths::vector3& position) {
  if (trans) trans->SetLocalPosition(position);
}

void CircleRender::SetLocalScale(const maths::vector3& scale) {
  if (trans) trans->SetLocalScale(scale);
}

void CircleRender::SetParameter(int slot, const value::Value& value) {
  if (render) render->SetParameter(slot, value);
}

}  // namespace glimmora::render
