/*
 * Builds the wildcard array type and derives typed arrays from it. Their one piece of state is
 * elemType on the class record: extend stores it on a new subclass, and the display name and both
 * type tests read it back by lookup. The tests first ask whether the other type is an array, then
 * compare the element types.
 */
#include "core/types/pins/array_pin_types.h"

#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/pins/type_names.h"
#include "core/types/type_tests.h"
#include "value/error.h"

namespace glimmora::core::types::pins {

namespace {

Value ElementOf(const Value& type) {
  const Table* t = type.tablePointer();
  return t ? t->get("elemType") : Value();
}

bool IsArrayType(const Value& type) {
  return CallIfAnswers(type, "isArray").truthy();
}

}  // namespace

ClassPtr DefineAnyArrayType(const ClassPtr& baseType, const ClassPtr& anyType) {
  ClassPtr cls = Extend(baseType, "AnyArrayType");
  cls->rawset("elemType", Value(anyType));
  Describe(*cls)
      .Function("extend",
                [](const Value& base, const Value& elemType) {
                  ClassPtr receiver = base.asClass();
                  if (!receiver) throw Error("extend needs a class record");
                  ClassPtr array = Extend(receiver);
                  // Two calls with the same element type make two separate records, which is why
                  // isType compares element type ids and not the records.
                  array->rawset("elemType", elemType);
                  return Value(array);
                })
      .Function("isArray", []() { return true; })
      .Function("GetElementType", [](const Value& self) { return ElementOf(self); })
      .Function("GetDisplayName", [](const Value& self) { return DisplayName(ElementOf(self)) + "[]"; })
      .Function("GetGivenElementTypeName",
                [](const Value&, const Value& type) { return GetRealTypeName(type) + "[]"; })
      .Function("isType",
                [](const Value& self, const Value& other) {
                  if (!IsArrayType(other)) return false;
                  Value mine = ElementOf(self), theirs = ElementOf(other);
                  // An array without an element type matches nothing, not even itself.
                  if (mine.isAbsent() || theirs.isAbsent()) return false;
                  return GetTypeID(mine) == GetTypeID(theirs);
                })
      .Function("isTypeOrDriverType", [](const Value& self, const Value& other) {
        if (!IsArrayType(other)) return false;
        Value mine = ElementOf(self), theirs = ElementOf(other);
        if (mine.isAbsent() || theirs.isAbsent()) return false;
        return TypeIsTypeOrDriverType(mine, theirs);
      });
  return cls;
}

ClassPtr MakeArrayType(const ClassPtr& arrayType, const Value& elemType) {
  // Called by name, so an array type with its own extend is honoured; an empty answer gives a null
  // pointer.
  Values r = CallMethod(Value(arrayType), "extend", {elemType});
  return r.empty() ? nullptr : r.front().asClass();
}

}  // namespace glimmora::core::types::pins
