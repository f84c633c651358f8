/*
 * Sorts each type value by one handle cast: a native record is answered from the record itself or
 * through NativeTest, anything else through the core::types helpers or its class link. The set-up
 * flag of BlueSingle is the one state consulted, and it changes only what native records answer.
 * Nothing is cached, so an answer given before the set-up may differ from one given after it.
 */
#include "blueprint/core/type_queries.h"

#include <string>

#include "blueprint/core/blue_single.h"
#include "core/types/type_tests.h"
#include "value/error.h"
#include "value/native_type_record.h"
#include "value/table.h"

namespace glimmora::blueprint {

namespace {

std::shared_ptr<value::NativeTypeRecord> NativeRecord(const value::Value& type) {
  return type.asHandleOf<value::NativeTypeRecord>();
}

// Before the set-up, the native test takes only native records, as the native binding does.
void RequireNativeOther(const value::Value& other, const char* test) {
  // Once the set-up is done this returns, and NativeTest then answers false for the script type
  // instead of raising.
  if (BlueSingle::NativeTypesAdjusted()) return;
  throw value::Error(std::string("bad argument #1 to '") + test + "' (RttiWrapper expected, got " +
                     core::GetTypeNameText(other) + ")");
}

bool NativeTest(const value::Value& a, const value::Value& b, const char* test) {
  if (!IsNativeType(b)) {
    RequireNativeOther(b, test);
    return false;
  }
  return core::types::TypeIsType(a, b);
}

}  // namespace

bool IsNativeType(const value::Value& type) {
  return NativeRecord(type) != nullptr;
}

std::optional<bool> AnswerIsArray(const value::Value& type) {
  if (IsNativeType(type)) {
    if (BlueSingle::NativeTypesAdjusted()) return false;
    return std::nullopt;
  }
  // Asking first keeps "has no isArray" (nullopt) apart from "is not an array" (false).
  if (!core::types::Answers(type, "isArray")) return std::nullopt;
  return core::types::CallIfAnswers(type, "isArray").truthy();
}

value::Value ElementTypeOf(const value::Value& arrayType) {
  return core::types::CallIfAnswers(arrayType, "GetElementType");
}

value::Value BaseTypeOf(const value::Value& type) {
  if (auto record = NativeRecord(type)) {
    const value::NativeTypeRecord* base = record->base();
    return base ? NativeTypeValue(*base) : value::Value();
  }
  const value::Table* t = type.tablePointer();
  if (!t || !t->classLink()) return {};
  return value::Value(t->classLink());
}

bool PinIsType(const value::Value& a, const value::Value& b) {
  if (IsNativeType(a)) return NativeTest(a, b, "isType");
  return core::types::TypeIsType(a, b);
}

bool PinIsTypeOrDriverType(const value::Value& a, const value::Value& b) {
  // For a native `a` the driver variant runs the same comparison as PinIsType; the name passed
  // along only appears in the error text.
  if (IsNativeType(a)) return NativeTest(a, b, "isTypeOrDriverType");
  return core::types::TypeIsTypeOrDriverType(a, b);
}

value::Value NativeTypeValue(const value::NativeTypeRecord& record) {
  // The record must already be owned by a shared pointer, otherwise the lock yields null. The cast
  // is needed because a value holds a non-const object.
  return value::Value(std::const_pointer_cast<value::NativeObject>(record.weak_from_this().lock()));
}

bool IsExactlyOf(const value::Value& value, const value::Value& cls) {
  const value::Table* t = value.tablePointer();
  // A class record's link is its base class, so without this check a direct subclass of `cls`
  // would pass for an instance of it.
  if (!t || t->isClassRecord() || !cls.isClass()) return false;
  return t->classLink().get() == cls.tablePointer();
}

}  // namespace glimmora::blueprint
