#include "behaviortree/class_builder.h"

#include <string>

#include "core/value/function.h"
#include "core/logging.h"
#include "core/value/text_form.h"

namespace glimmora::behaviortree {
namespace {

core::FunctionPtr EmptyCtor() {
  return core::MakeFunction("ctor", [](const core::Values&) { return core::Values{}; });
}

void CopyFields(const core::Table& from, core::Table& to) {
  for (const auto& [key, value] : from) to.rawset(key, value);
}

void CallCtor(const core::TablePtr& instance, const core::Values& args) {
  core::Value ctor = instance->get("ctor");
  if (!ctor.isFunction()) return;
  core::Values call{core::Value(instance)};
  call.insert(call.end(), args.begin(), args.end());
  (void)core::Call(ctor, call);
}

// `new` holds its class weakly: the class holds `new`.
core::FunctionPtr NativeNew(const std::weak_ptr<core::ClassRecord>& weak) {
  return core::MakeFunction("new", [weak](const core::Values& args) -> core::Values {
    core::ClassPtr cls = weak.lock();
    if (!cls) return {};
    core::TablePtr instance = core::CallFirst(cls->rawget("__create"), args).asTable();
    if (!instance) {
      core::ERROR("Class " + core::ToText(cls->rawget("__cname")) + ": the creator made no record");
      return {};
    }
    CopyFields(*cls, *instance);
    instance->rawset("class", core::Value(cls));
    CallCtor(instance, args);
    return {core::Value(instance)};
  });
}

core::FunctionPtr ScriptNew(const std::weak_ptr<core::ClassRecord>& weak) {
  return core::MakeFunction("new", [weak](const core::Values& args) -> core::Values {
    core::ClassPtr cls = weak.lock();
    if (!cls) return {};
    core::TablePtr instance = core::Table::Make();
    instance->setClassLink(cls);
    instance->rawset("class", core::Value(cls));
    CallCtor(instance, args);
    return {core::Value(instance)};
  });
}

bool IsNativeBacked(const core::Value& super) {
  if (super.isFunction()) return true;
  const core::Table* record = super.tablePointer();
  return record && record->rawget("__ctype").asInteger() == 1;
}

void MakeNativeBacked(core::ClassRecord& cls, const core::Value& super) {
  if (super.isFunction()) {
    cls.rawset("__create", super);
    cls.rawset("ctor", core::Value(EmptyCtor()));
    return;
  }
  core::TablePtr base = super.asTable();
  CopyFields(*base, cls);
  cls.rawset("__create", base->rawget("__create"));
  cls.rawset("super", super);
}

void MakeScriptClass(core::ClassRecord& cls, const core::Value& super) {
  core::TablePtr base = super.asTable();
  if (!base) {
    cls.rawset("ctor", core::Value(EmptyCtor()));
    return;
  }
  if (auto baseClass = std::dynamic_pointer_cast<core::ClassRecord>(base))
    cls.setClassLink(std::move(baseClass));
  else
    CopyFields(*base, cls);
  cls.rawset("super", super);
}

}  // namespace

core::ClassPtr Class(std::string_view classname, const core::Value& super) {
  auto cls = std::make_shared<core::ClassRecord>();
  const bool native = IsNativeBacked(super);
  if (native)
    MakeNativeBacked(*cls, super);
  else
    MakeScriptClass(*cls, super);
  cls->rawset("__cname", core::Value(classname));
  cls->rawset("__ctype", core::Int(native ? 1 : 2));
  cls->rawset("new", core::Value(native ? NativeNew(cls) : ScriptNew(cls)));
  return cls;
}

}  // namespace glimmora::behaviortree
