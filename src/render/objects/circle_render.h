#pragma once
// CircleRender: a disc drawn as CircleNode's triangle fan (circle_fan.h) of radius 1 with the
// caller's material; its transform places and scales it (SetLocalScale gives the radius). Unlike the
// other render objects it has a transform, made after the render.
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/objects/render_object.h"
#include "value/value.h"

namespace glimmora::render {

class CircleRender : public RenderObject {
 public:
  CircleRender(const maths::vector2& offset, int pointCount, const std::string& materialPath);

  std::shared_ptr<tamrixcore::TransformComponent> trans;
  tamrixcore::VertexStreamPtr vertexstream;
  tamrixcore::IndicesStreamPtr indicesstream;

  void SetLocalPosition(const maths::vector3& position);
  void SetLocalScale(const maths::vector3& scale);
  tamrixcore::NodePtr GetNode() const { return node; }
  // Sets the parameter; an absent value clears it.
  void SetParameter(int slot, const value::Value& value);
};

}  // namespace glimmora::render
