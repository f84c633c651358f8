#pragma once
// MatrixTransformComponent: the transform of a skeleton joint, kept as one matrix (the pose that a
// skeleton sets each frame) instead of position, rotation and scale. A component of its own type
// (CT_TRANSFORM_MARTIX), registered with the component types when first asked for.
#include "platform/engine/component.h"
#include "platform/maths/maths.h"

namespace glimmora::engine {

inline constexpr ComponentType CT_TRANSFORM_MARTIX = static_cast<ComponentType>(150);

class MatrixTransformComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit MatrixTransformComponent(const std::shared_ptr<Node>& host) : IComponent(CT_TRANSFORM_MARTIX, host) {}

  const maths::Matrix44& GetMatrix() const { return matrix_; }
  void SetMatrix(const maths::Matrix44& m) { matrix_ = m; }

 private:
  maths::Matrix44 matrix_{1.0f};
};

// Makes CT_TRANSFORM_MARTIX a component type (once; later calls change nothing).
void RegisterMatrixTransformComponent();

}  // namespace glimmora::engine
