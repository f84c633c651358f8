#include "platform/tamrixcore/component_operations.h"

#include <optional>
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

// The step in force for one class, resolved once and again only after the class table's operations
// changed: whether it is still the engine's own one (run then directly, with no call through the
// operation), else the operation to call.
struct ResolvedStep {
  const value::NativeTypeRecord* type = nullptr;
  int version = -1;
  bool engines = false;
  value::FunctionPtr op;
};

// Kept on each component class's hooks record, one slot a step.
struct ComponentStepSlots {
  ResolvedStep steps[2];
};

const ResolvedStep& Resolve(const value::ClassTable& classes, value::NativeClass& cls, ComponentStep step) {
  ResolvedStep& slot = cls.hooks().Use<ComponentStepSlots>().steps[static_cast<int>(step)];
  if (slot.type != cls.type() || slot.version != classes.ChangeCount()) {
    const std::string_view name = OperationOf(step);
    slot.op = classes.FindOperation(cls.type(), name);
    const std::optional<std::string> owner = classes.OwnerOf(IComponent::Type(), name);
    slot.engines =
        slot.op && owner && owner->empty() && slot.op == classes.FindOperation(&IComponent::Type(), name);
    slot.type = cls.type();
    slot.version = classes.ChangeCount();
  }
  return slot;
}

// The class of the nearest type of the component installed in this class table (what an operation
// lookup finds first), or null.
value::NativeClass* InstalledClassOf(value::ClassTable& classes, const IComponent& component) {
  for (const value::NativeTypeRecord* t = component.RTTI(); t; t = t->base())
    if (value::NativeClass* cls = classes.Find(t)) return cls;
  return nullptr;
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
  value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
  value::FunctionPtr op;
  if (value::NativeClass* cls = InstalledClassOf(classes, component)) {
    const ResolvedStep& resolved = Resolve(classes, *cls, step);
    if (resolved.engines) {
      RunEngineStep(component, step);
      return;
    }
    op = resolved.op;
  }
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
