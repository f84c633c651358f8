/*
 * Gives the matrix transform its type record and makes its type number one that components can be
 * created for. Registration passes that record along with a maker that builds the component for a
 * host node.
 */
#include "platform/engine/matrix_transform_component.h"

#include "platform/engine/component_factory.h"
#include "platform/engine/node.h"

namespace glimmora::engine {

const corelib::NativeTypeRecord& MatrixTransformComponent::Type() {
  static const corelib::NativeTypeRecord& record =
      RegisterEngineType("MatrixTransformComponent", &IComponent::Type(), ComponentFactory(CT_TRANSFORM_MARTIX));
  return record;
}

void RegisterMatrixTransformComponent() {
  // A record found for the number means it is registered already.
  if (ComponentTypeRecord(CT_TRANSFORM_MARTIX)) return;
  RegisterComponentType(CT_TRANSFORM_MARTIX, MatrixTransformComponent::Type(),
                        [](const std::shared_ptr<Node>& host) { return std::make_shared<MatrixTransformComponent>(host); });
}

}  // namespace glimmora::engine
