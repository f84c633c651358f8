#include "platform/tamrixcore/component_operations.h"

#include <string>

#include "platform/tamrixcore/component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::tamrixcore {
namespace {

std::string_view OperationOf(ComponentStep step) {
  return step == ComponentStep::Awake ? kAwakeOperation : kDestroyOperation;
}

value::FunctionPtr EngineStep(const value::ClassTable& classes, ComponentStep step) {
  return value::BindOperation<IComponent>(
      classes, IComponent::Type().name(), std::string(OperationOf(step)),
      [step](IComponent& component) { ComponentOperations::RunEngineStep(component, step); });
}

}  // namespace

void ComponentOperations::BindEngineSteps(value::ClassTable& classes) {
  for (ComponentStep step : {ComponentStep::Awake, ComponentStep::Destroy})
    classes.EngineOperation(IComponent::Type(), std::string(OperationOf(step)), EngineStep(classes, step));
}

void ComponentOperations::Run(IComponent& component, ComponentStep step) {
  value::FunctionPtr op =
      runtime::Current().Get<value::ClassTable>().FindOperation(component, OperationOf(step));
  std::shared_ptr<value::NativeObject> self = component.weak_from_this().lock();
  if (!op || !self) {
    RunEngineStep(component, step);
    return;
  }
  op->body({value::Value(self)});
}

void ComponentOperations::RunEngineStep(IComponent& component, ComponentStep step) {
  if (step == ComponentStep::Awake)
    component.EngineAwake();
  else
    component.EngineDestroy();
}

}  // namespace glimmora::tamrixcore
