#include "platform/tamrixcore/component_operations.h"

#include <utility>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {
namespace {

ComponentStepRouter& Router() {
  static ComponentStepRouter router;
  return router;
}

}  // namespace

void ComponentOperations::SetRouter(ComponentStepRouter router) {
  Router() = std::move(router);
}

bool ComponentOperations::HasRouter() {
  return static_cast<bool>(Router());
}

void ComponentOperations::Run(IComponent& component, ComponentStep step) {
  if (Router())
    Router()(component, step);
  else
    RunEngineStep(component, step);
}

void ComponentOperations::RunEngineStep(IComponent& component, ComponentStep step) {
  if (step == ComponentStep::Awake)
    component.EngineAwake();
  else
    component.EngineDestroy();
}

}  // namespace glimmora::tamrixcore
