#include "engine/components/event_bookkeeping.h"

#include <map>
#include <utility>

#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/layer/operation_names.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::engine::components {
namespace {

// The forgetting of each class, in the runtime.
using ClassResetters = std::map<const value::NativeTypeRecord*, Forget>;
ClassResetters& Resetters(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<ClassResetters>(&key, [] { return ClassResetters{}; });
}

}  // namespace

void InstallEventBookkeeping(runtime::Runtime& runtime, const value::NativeTypeRecord& cls, Forget forget) {
  Resetters(runtime)[&cls] = std::move(forget);
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  // Destroy of that class, extended once: the class's forgetting (the one set last) comes before
  // the Destroy in force for the class.
  const value::NativeTypeRecord* type = &cls;
  classes.InstallOperation(kBookkeepingExtension, cls, std::string(kDestroyOperation),
                           [&classes, &runtime, type](Operation kept) {
                             return value::BindOperation<IComponent>(
                                 classes, type->name(), std::string(kDestroyOperation),
                                 [&runtime, type, kept](const std::shared_ptr<IComponent>& component) {
                                   if (!component->isDestroyed()) {
                                     auto it = Resetters(runtime).find(type);
                                     if (it != Resetters(runtime).end())
                                       it->second(component->GetContentPath());
                                   }
                                   if (kept)
                                     kept->body({value::Value(component)});
                                   else
                                     component->EngineDestroy();
                                 });
                           });
  // ResetCached of that class: the forgetting alone.
  classes.InstallOperation(kBookkeepingExtension, cls, ops::kResetCached,
                           [&classes, &runtime, &cls](const Operation&) {
                             return value::BindOperation<IComponent>(
                                 classes, cls.name(), ops::kResetCached,
                                 [&runtime](IComponent& component) { ResetCached(runtime, component); });
                           });
}

bool ResetCached(runtime::Runtime& runtime, IComponent& component) {
  for (const value::NativeTypeRecord* t = component.RTTI(); t; t = t->base()) {
    auto it = Resetters(runtime).find(t);
    if (it != Resetters(runtime).end()) {
      it->second(component.GetContentPath());
      return true;
    }
  }
  return false;
}

}  // namespace glimmora::engine::components
