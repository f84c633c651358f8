#include "core/rtti_manager.h"

#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core {

RttiManager::RttiManager(runtime::Runtime& runtime)
    : classes_(Table::Make()), native_(runtime.Get<ClassTable>()) {}

void RttiManager::RegisterClass(std::string_view name, const ClassPtr& cls) {
  if (!classes_->has(name) && !native().haveClass(name)) {
    classes_->rawset(name, Value(cls));
    return;
  }
  LOG("class " + std::string(name) + " is duplicate");
}

Value RttiManager::Newinstance(const Value& name, const Value& host, const Value& scene,
                               const Value& attachMode) {
  if (name.isAbsent()) throw Error("name is nil or class not found");
  const std::string text = ToText(name);
  if (ClassPtr cls = classes_->rawget(text).asClass()) return Value(Construct(cls, {scene}));
  NativePtr hostObject = host.asHandle();
  if (text == "Node" && attachMode.truthy()) return Value(native().NewinstanceDeactive(text, hostObject));
  return Value(native().Newinstance(text, hostObject));
}

Value RttiManager::GetRttiByName(const Value& name) const {
  if (name.isAbsent()) throw Error("[GetRttiByName] name is nil or class not found " + ToText(name));
  const std::string text = ToText(name);
  Value cls = classes_->rawget(text);
  if (!cls.isAbsent()) return cls;
  return Value(native().GetRttiShared(text));
}

bool RttiManager::HaveClass(const Value& name) const {
  if (name.isAbsent()) return false;
  const std::string text = ToText(name);
  return classes_->has(text) || native().haveClass(text);
}

ClassPtr RttiManager::GetClass(const Value& name) const {
  ClassPtr cls = name.isAbsent() ? nullptr : classes_->rawget(ToText(name)).asClass();
  if (!cls) throw Error("[GetClass] " + ToText(name) + " is nil");
  return cls;
}

std::pair<Values, Values> RttiManager::GetAllBehavior() const {
  std::pair<Values, Values> out;
  ClassPtr behavior = classes_->rawget("OrvelBehavior").asClass();
  if (!behavior) return out;
  for (const auto& [name, value] : *classes_) {
    ClassPtr cls = value.asClass();
    if (!cls || cls == behavior || !IsType(*cls, behavior)) continue;
    out.first.push_back(name);
    out.second.push_back(value);
  }
  return out;
}

}  // namespace glimmora::core
