/*
 * Builds class records whose `new` makes instances in one of two ways. Class first fills the
 * record from its super, by copying fields or by linking to it, and then writes the class's own
 * name, type and `new` over whatever was copied. At construction, `new` produces the record, makes
 * the class's fields reachable from it, and only then calls `ctor`, which is looked up on the
 * instance itself.
 */
#include "behaviortree/class_builder.h"

#include <string>

#include "core/logging.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::behaviortree {
namespace {

value::FunctionPtr EmptyCtor() {
  return value::MakeFunction("ctor", [](const value::Values&) { return value::Values{}; });
}

// Overwrites the fields of `to` that share a key with `from`, so whoever copies last wins.
void CopyFields(const value::Table& from, value::Table& to) {
  for (const auto& [key, value] : from) to.rawset(key, value);
}

void CallCtor(const value::TablePtr& instance, const value::Values& args) {
  // An ordinary lookup rather than a raw one, because a script instance holds no `ctor` itself and
  // finds it through its class link. A field that is no function is passed over.
  value::Value ctor = instance->get("ctor");
  if (!ctor.isFunction()) return;
  value::Values call{value::Value(instance)};
  call.insert(call.end(), args.begin(), args.end());
  (void)value::Call(ctor, call);
}

// `new` holds its class weakly: the class holds `new`.
value::FunctionPtr NativeNew(const std::weak_ptr<value::ClassRecord>& weak) {
  return value::MakeFunction("new", [weak](const value::Values& args) -> value::Values {
    value::ClassPtr cls = weak.lock();
    // Holding `new` does not keep the class alive: once the class is gone, a call answers nothing.
    if (!cls) return {};
    value::TablePtr instance = value::CallFirst(cls->rawget("__create"), args).asTable();
    if (!instance) {
      core::ERROR("Class " + value::ToText(cls->rawget("__cname")) + ": the creator made no record");
      return {};
    }
    // The creator's record gets no class link here, so copying is what gives it the class's
    // methods; it must come before CallCtor, which would otherwise miss the class's `ctor`. Class
    // fields replace those of the same name set by the creator.
    CopyFields(*cls, *instance);
    instance->rawset("class", value::Value(cls));
    CallCtor(instance, args);
    return {value::Value(instance)};
  });
}

value::FunctionPtr ScriptNew(const std::weak_ptr<value::ClassRecord>& weak) {
  return value::MakeFunction("new", [weak](const value::Values& args) -> value::Values {
    value::ClassPtr cls = weak.lock();
    if (!cls) return {};
    value::TablePtr instance = value::Table::Make();
    instance->setClassLink(cls);
    instance->rawset("class", value::Value(cls));
    CallCtor(instance, args);
    return {value::Value(instance)};
  });
}

bool IsNativeBacked(const value::Value& super) {
  if (super.isFunction()) return true;
  const value::Table* record = super.tablePointer();
  return record && record->rawget("__ctype").asInteger() == 1;
}

void MakeNativeBacked(value::ClassRecord& cls, const value::Value& super) {
  if (super.isFunction()) {
    cls.rawset("__create", super);
    cls.rawset("ctor", value::Value(EmptyCtor()));
    return;
  }
  value::TablePtr base = super.asTable();
  // This also brings in the base's `__cname` and `new`, which Class replaces afterwards.
  CopyFields(*base, cls);
  cls.rawset("__create", base->rawget("__create"));
  cls.rawset("super", super);
}

void MakeScriptClass(value::ClassRecord& cls, const value::Value& super) {
  value::TablePtr base = super.asTable();
  if (!base) {
    cls.rawset("ctor", value::Value(EmptyCtor()));
    return;
  }
  if (auto baseClass = std::dynamic_pointer_cast<value::ClassRecord>(base))
    cls.setClassLink(std::move(baseClass));
  else
    CopyFields(*base, cls);
  cls.rawset("super", super);
}

}  // namespace

value::ClassPtr Class(std::string_view classname, const value::Value& super) {
  auto cls = std::make_shared<value::ClassRecord>();
  const bool native = IsNativeBacked(super);
  if (native)
    MakeNativeBacked(*cls, super);
  else
    MakeScriptClass(*cls, super);
  cls->rawset("__cname", value::Value(classname));
  cls->rawset("__ctype", value::Int(native ? 1 : 2));
  // Each class needs its own `new`: one taken over from the super would build instances of the
  // super.
  cls->rawset("new", value::Value(native ? NativeNew(cls) : ScriptNew(cls)));
  return cls;
}

}  // namespace glimmora::behaviortree
