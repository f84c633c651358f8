#include "core/types/type_tests.h"

#include "value/native_type_record.h"

namespace glimmora::core::types {

bool Answers(const Value& v, std::string_view operation) {
  const Table* t = v.tablePointer();
  return t && t->get(operation).isFunction();
}

Value CallIfAnswers(const Value& v, std::string_view operation, Values args) {
  if (!Answers(v, operation)) return Value();
  Values r = CallMethod(v, operation, std::move(args));
  return r.empty() ? Value() : r.front();
}

bool TypeIsType(const Value& a, const Value& b) {
  if (a.isTable()) return CallIfAnswers(a, "isType", {b}).truthy();
  auto record = a.asHandleOf<value::NativeTypeRecord>();
  if (!record) return false;
  Value id = GetTypeID(b);
  return id.isInteger() && record->isTypeOrDriverType(*id.asInteger());
}

bool TypeIsTypeOrDriverType(const Value& a, const Value& b) {
  if (a.isTable()) return CallIfAnswers(a, "isTypeOrDriverType", {b}).truthy();
  return IsTypeOrDriverType(a, b);
}

}  // namespace glimmora::core::types
