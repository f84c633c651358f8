#include "core/types/pins/blueprint_type.h"

#include <memory>
#include <string>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/types/descriptor.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core::types::pins {

using detail::Self;
namespace defined = blueprint_defined;

namespace {

bool& LeakDebugFlag() {
  static const char key = 0;
  return runtime::Current().Local<bool>(&key, [] { return defined::LEAK_DEBUG; });
}

std::int64_t NextLeakNumber() {
  static const char counter = 0;
  return ++runtime::Current().Local<std::int64_t>(&counter, [] { return std::int64_t{0}; });
}

// Ties to the record a sentinel that logs when the record is released.
void AttachLeakSentinel(ClassRecord& record, std::int64_t n) {
  std::shared_ptr<void> sentinel(
      nullptr, [n](void*) { ERROR("^^^^^^^^^ BlueprintType CG called:" + std::to_string(n)); });
  record.rawset("_leakSentinel",
                Value(MakeFunction("_leakSentinel", [sentinel](const Values&) -> Values { return {}; })));
}

Value ClassIdOf(const Value& type) {
  return CallIfAnswers(type, "GetClassId");
}

}  // namespace

void SetBlueprintLeakDebug(bool on) {
  LeakDebugFlag() = on;
}
bool BlueprintLeakDebug() {
  return LeakDebugFlag();
}

ClassPtr DefineBlueprintType(const ClassPtr& baseType) {
  ClassPtr cls = Extend(baseType, "BluePrintType");
  const Table* self_record = cls.get();
  cls->def("new", [](const Values&) -> Values { throw Error("BlueprintType:new() never called !"); });
  cls->def("extend", [](const Values& args) -> Values {
    ClassPtr receiver = Arg(args, 0).asClass();
    if (!receiver) throw Error("extend needs a class record");
    const Value& name = Arg(args, 1);
    ClassPtr sub = name.isString() ? Extend(receiver, *name.asString()) : Extend(receiver);
    if (LeakDebugFlag()) {
      std::int64_t n = NextLeakNumber();
      ERROR("^^^^^^^^^ BlueprintType new called:" + std::to_string(n) + "," + std::to_string(n + 1));
      AttachLeakSentinel(*sub, n);
    }
    return {Value(sub)};
  });
  cls->def("InitClassInfo", [](const Values& args) -> Values {
    if (auto self = Self(args)) {
      self->rawset("_ClassId", Arg(args, 1));
      self->rawset("_ClassName", Arg(args, 2));
      WARNING("BlueprintClass = " + ToText(Arg(args, 1)) + "," + ToText(Arg(args, 2)));
    }
    return {};
  });
  detail::DefFieldGetter(*cls, "GetClassId", "_ClassId");
  cls->def("IsSameClassId", [](const Values& args) -> Values {
    auto self = Self(args);
    return {Value::boolean(self && self->get("_ClassId") == Arg(args, 1))};
  });
  detail::DefFieldSetter(*cls, "UpdateDisplayName", "_ClassName");
  detail::DefFieldGetter(*cls, "GetDisplayName", "_ClassName");
  cls->def("SetSceneFlag", [](const Values& args) -> Values {
    if (auto self = Self(args)) self->rawset("_isSceneClass", Value::boolean(true));
    return {};
  });
  cls->def("IsSceneClass", [](const Values& args) -> Values {
    auto self = Self(args);
    Value flag = self ? self->get("_isSceneClass") : Value();
    return {Value::boolean(flag.isBoolean() && flag.truthy())};
  });
  auto isType = [self_record](const Values& args) -> bool {
    const Value& t = Arg(args, 1);
    if (t.tablePointer() == self_record) return false;
    if (!Answers(t, "GetClassId")) return false;
    auto self = Self(args);
    Value mine = self ? self->get("_ClassId") : Value();
    return ClassIdOf(t) == mine;
  };
  cls->def("isType", [isType](const Values& args) -> Values { return {Value::boolean(isType(args))}; });
  cls->def("isTypeOrDriverType", [isType, self_record](const Values& args) -> Values {
    if (Arg(args, 1).tablePointer() == self_record) return {Value::boolean(true)};
    return {Value::boolean(isType(args))};
  });

  const std::string invalid = std::string(defined::SIGNATURE) + "0";
  ClassPtr deleted = MakeBlueprintClassType(cls, invalid, invalid);
  cls->rawset("INVALID_BLUEPRINT_TYPE", Value(deleted));
  cls->rawset("INVALID_CLASS_ID", Value(invalid));
  cls->rawset("INVALID_CLASS_NAME", Value(invalid));
  return cls;
}

ClassPtr MakeBlueprintClassType(const ClassPtr& blueprintType, std::string_view classId,
                                std::string_view className) {
  Values r = CallMethod(Value(blueprintType), "extend");
  ClassPtr type = r.empty() ? nullptr : r.front().asClass();
  if (type) CallMethod(Value(type), "InitClassInfo", {Value(classId), Value(className)});
  return type;
}

}  // namespace glimmora::core::types::pins
