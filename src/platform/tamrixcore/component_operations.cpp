#include "platform/tamrixcore/component_operations.h"

#include <string>

#include "core/value/class_table.h"
#include "platform/tamrixcore/component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

std::string_view OperationOf(ComponentStep step) {
  return step == ComponentStep::Awake ? kAwakeOperation : kDestroyOperation;
}

core::FunctionPtr EngineStep(ComponentStep step) {
  return core::MakeFunction(std::string(OperationOf(step)), [step](const core::Values& args) -> core::Values {
    if (auto component = core::Arg(args, 0).asHandleOf<IComponent>())
      ComponentOperations::RunEngineStep(*component, step);
    return {};
  });
}

}  // namespace

void ComponentOperations::BindEngineSteps(core::ClassTable& classes) {
  for (ComponentStep step : {ComponentStep::Awake, ComponentStep::Destroy})
    classes.EngineOperation(IComponent::Type(), std::string(OperationOf(step)), EngineStep(step));
}

void ComponentOperations::Run(IComponent& component, ComponentStep step) {
  core::FunctionPtr op =
      runtime::Current().Get<core::ClassTable>().FindOperation(component, OperationOf(step));
  std::shared_ptr<core::NativeObject> self = component.weak_from_this().lock();
  if (!op || !self) {
    RunEngineStep(component, step);
    return;
  }
  op->body({core::Value(self)});
}

void ComponentOperations::RunEngineStep(IComponent& component, ComponentStep step) {
  if (step == ComponentStep::Awake)
    component.EngineAwake();
  else
    component.EngineDestroy();
}

}  // namespace glimmora::tamrixcore
