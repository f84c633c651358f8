/*
 * Builds the class behind blueprint pin types, which serve as class records and not as objects:
 * new raises, extend makes the record for one blueprint class, and InitClassInfo then gives it an
 * id and a name. The type tests compare ids, so separate records with the same id count as the
 * same type. With the leak-debug flag on, extend also numbers the record and ties a log line to
 * its release.
 */
#include "core/types/pins/blueprint_type.h"

#include <memory>
#include <string>

#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core::types::pins {

namespace defined = blueprint_defined;

namespace {

bool& LeakDebugFlag() {
  // Only the address of this byte matters: it is the key under which the current runtime keeps its
  // own flag, which starts as LEAK_DEBUG.
  static const char key = 0;
  return runtime::Current().Local<bool>(&key, [] { return defined::LEAK_DEBUG; });
}

// Ties to the record a sentinel that logs when the record is released.
void AttachLeakSentinel(ClassRecord& record, std::int64_t n) {
  // A shared_ptr to null still runs its deleter when the last copy goes. That copy sits in the
  // closure stored on the record, so the log line comes when the closure is destroyed.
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
  // A plain pointer, used for identity only: the closures that capture it are stored in this same
  // record, and a ClassPtr there would make the record refer to itself.
  const Table* self_record = cls.get();
  cls->def("new", [](const Values&) -> Values { throw Error("BlueprintType:new() never called !"); });
  // The numbers of the leak-debug logs count the extensions of this type (1, 2, 3, ...).
  auto leakNumbers = std::make_shared<std::int64_t>(0);
  Describe(*cls)
      .Function(
          "extend",
          [leakNumbers](const Value& base, const Value& name) {
            ClassPtr receiver = base.asClass();
            if (!receiver) throw Error("extend needs a class record");
            ClassPtr sub = name.isString() ? Extend(receiver, *name.asString()) : Extend(receiver);
            if (LeakDebugFlag()) {
              // The counter moves only while the flag is on. The first such extension logs "1,2",
              // and its release line ends in 1.
              std::int64_t n = ++*leakNumbers;
              ERROR("^^^^^^^^^ BlueprintType new called:" + std::to_string(n) + "," + std::to_string(n + 1));
              AttachLeakSentinel(*sub, n);
            }
            return Value(sub);
          })
      .Method("InitClassInfo", [](Table& self, const Value& classId, const Value& className) {
        self.rawset("_ClassId", classId);
        self.rawset("_ClassName", className);
        WARNING("BlueprintClass = " + ToText(classId) + "," + ToText(className));
      });
  detail::DefFieldGetter(*cls, "GetClassId", "_ClassId");
  Describe(*cls).Method("IsSameClassId", [](const Table& self, const Value& classId) {
    return self.get("_ClassId") == classId;
  });
  detail::DefFieldSetter(*cls, "UpdateDisplayName", "_ClassName");
  detail::DefFieldGetter(*cls, "GetDisplayName", "_ClassName");
  auto isType = [self_record](const Value& self, const Value& t) -> bool {
    // The base type has GetClassId too and would pass the next test; it is accepted only by
    // isTypeOrDriverType.
    if (t.tablePointer() == self_record) return false;
    if (!Answers(t, "GetClassId")) return false;
    const Table* mine = self.tablePointer();
    // Names play no part: two types with one id match even if UpdateDisplayName has changed one of
    // them.
    return ClassIdOf(t) == (mine ? mine->get("_ClassId") : Value());
  };
  Describe(*cls)
      .Method("SetSceneFlag", [](Table& self) { self.rawset("_isSceneClass", Value::boolean(true)); })
      .Function("IsSceneClass",
                [](const Value& receiver) {
                  const Table* self = receiver.tablePointer();
                  Value flag = self ? self->get("_isSceneClass") : Value();
                  return flag.isBoolean() && flag.truthy();
                })
      .Function("isType", isType)
      .Function("isTypeOrDriverType", [isType, self_record](const Value& self, const Value& t) {
        return t.tablePointer() == self_record || isType(self, t);
      });

  // The invalid type is given its id and name directly: InitClassInfo's warning is for the classes a
  // graph defines, and the invalid one is made whenever a runtime describes its classes.
  const std::string invalid = std::string(defined::SIGNATURE) + "0";
  // Made with the C++ Extend and not the script extend, so it takes no leak number.
  ClassPtr deleted = Extend(cls);
  deleted->rawset("_ClassId", Value(invalid));
  deleted->rawset("_ClassName", Value(invalid));
  cls->rawset("INVALID_BLUEPRINT_TYPE", Value(deleted));
  cls->rawset("INVALID_CLASS_ID", Value(invalid));
  cls->rawset("INVALID_CLASS_NAME", Value(invalid));
  return cls;
}

ClassPtr MakeBlueprintClassType(const ClassPtr& blueprintType, std::string_view classId,
                                std::string_view className) {
  Values r = CallMethod(Value(blueprintType), "extend");
  ClassPtr type = r.empty() ? nullptr : r.front().asClass();
  // If extend answers no class, this step is skipped and the caller gets null.
  if (type) CallMethod(Value(type), "InitClassInfo", {Value(classId), Value(className)});
  return type;
}

}  // namespace glimmora::core::types::pins
