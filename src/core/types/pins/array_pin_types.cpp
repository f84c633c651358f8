#include "core/types/pins/array_pin_types.h"

#include "core/types/descriptor.h"
#include "core/types/pins/type_names.h"
#include "core/types/type_tests.h"
#include "value/error.h"

namespace glimmora::core::types::pins {

using detail::Self;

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
  cls->def("extend", [](const Values& args) -> Values {
    ClassPtr receiver = Arg(args, 0).asClass();
    if (!receiver) throw Error("extend needs a class record");
    ClassPtr array = Extend(receiver);
    array->rawset("elemType", Arg(args, 1));
    return {Value(array)};
  });
  cls->def("isArray", [](const Values&) -> Values { return {Value::boolean(true)}; });
  cls->def("GetElementType", [](const Values& args) -> Values { return {ElementOf(Arg(args, 0))}; });
  cls->def("GetDisplayName",
           [](const Values& args) -> Values { return {Value(DisplayName(ElementOf(Arg(args, 0))) + "[]")}; });
  cls->def("GetGivenElementTypeName",
           [](const Values& args) -> Values { return {Value(GetRealTypeName(Arg(args, 1)) + "[]")}; });
  cls->def("isType", [](const Values& args) -> Values {
    const Value& other = Arg(args, 1);
    if (!IsArrayType(other)) return {Value::boolean(false)};
    Value mine = ElementOf(Arg(args, 0)), theirs = ElementOf(other);
    if (mine.isAbsent() || theirs.isAbsent()) return {Value::boolean(false)};
    Value a = GetTypeID(mine), b = GetTypeID(theirs);
    return {Value::boolean(a == b)};
  });
  cls->def("isTypeOrDriverType", [](const Values& args) -> Values {
    const Value& other = Arg(args, 1);
    if (!IsArrayType(other)) return {Value::boolean(false)};
    Value mine = ElementOf(Arg(args, 0)), theirs = ElementOf(other);
    if (mine.isAbsent() || theirs.isAbsent()) return {Value::boolean(false)};
    return {Value::boolean(TypeIsTypeOrDriverType(mine, theirs))};
  });
  return cls;
}

ClassPtr MakeArrayType(const ClassPtr& arrayType, const Value& elemType) {
  Values r = CallMethod(Value(arrayType), "extend", {elemType});
  return r.empty() ? nullptr : r.front().asClass();
}

}  // namespace glimmora::core::types::pins
