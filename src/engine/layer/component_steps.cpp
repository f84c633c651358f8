/*
 * Makes Awake and Destroy operations that can be found by name, and sends the engine's own steps
 * through the same lookup. EngineStep builds the default operation, RouteStep runs whichever is in
 * force for the component, and both end in RunEngineStep when nothing replaces the default.
 */
#include "engine/layer/component_steps.h"

#include <string>

#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/component_operations.h"

namespace glimmora::engine {
namespace {

// Runs the step directly: a lookup by name here would find this same operation and recurse.
Operation EngineStep(std::string_view name, ComponentStep step) {
  return MakeOperation<IComponent>(std::string(name),
                                   [step](IComponent& component, const core::Values&) -> core::Values {
                                     ComponentOperations::RunEngineStep(component, step);
                                     return {};
                                   });
}

void RouteStep(IComponent& component, ComponentStep step) {
  // Whatever is not Awake takes the name of Destroy, so a further ComponentStep value would need a
  // case of its own.
  const std::string_view name = step == ComponentStep::Awake ? kAwakeOperation : kDestroyOperation;
  Operation op = ClassExtensions::Instance().Find(component, name);
  // A component that no shared pointer holds (being torn down) cannot be handed to an operation: it
  // gets the engine's own step.
  std::shared_ptr<core::NativeObject> self = component.weak_from_this().lock();
  if (!op || !self) {
    ComponentOperations::RunEngineStep(component, step);
    return;
  }
  // The operation receives the receiver alone, and self keeps the component alive until the body
  // returns.
  op->body({core::Value(self)});
}

}  // namespace

void BindComponentSteps(ClassExtensions& extensions) {
  extensions.EngineOperation(IComponent::Type(), std::string(kAwakeOperation),
                             EngineStep(kAwakeOperation, ComponentStep::Awake));
  extensions.EngineOperation(IComponent::Type(), std::string(kDestroyOperation),
                             EngineStep(kDestroyOperation, ComponentStep::Destroy));
  ComponentOperations::SetRouter(&RouteStep);
}

}  // namespace glimmora::engine
