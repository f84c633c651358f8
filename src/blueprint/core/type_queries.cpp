#include "blueprint/core/type_queries.h"

#include <string>

#include "blueprint/core/blue_single.h"
#include "core/types/type_tests.h"
#include "core/value/error.h"
#include "core/value/native_type_record.h"
#include "core/value/table.h"

namespace glimmora::blueprint {

namespace {

std::shared_ptr<core::NativeTypeRecord> NativeRecord(const core::Value& type) {
  return type.asHandleOf<core::NativeTypeRecord>();
}

// Before the set-up, the native test takes only native records, as the native binding does.
void RequireNativeOther(const core::Value& other, const char* test) {
  if (BlueSingle::NativeTypesAdjusted()) return;
  throw core::Error(std::string("bad argument #1 to '") + test + "' (RttiWrapper expected, got " +
                    core::GetTypeNameText(other) + ")");
}

bool NativeTest(const core::Value& a, const core::Value& b, const char* test) {
  if (!IsNativeType(b)) {
    RequireNativeOther(b, test);
    return false;
  }
  return core::types::TypeIsType(a, b);
}

}  // namespace

bool IsNativeType(const core::Value& type) {
  return NativeRecord(type) != nullptr;
}

std::optional<bool> AnswerIsArray(const core::Value& type) {
  if (IsNativeType(type)) {
    if (BlueSingle::NativeTypesAdjusted()) return false;
    return std::nullopt;
  }
  if (!core::types::Answers(type, "isArray")) return std::nullopt;
  return core::types::CallIfAnswers(type, "isArray").truthy();
}

core::Value ElementTypeOf(const core::Value& arrayType) {
  return core::types::CallIfAnswers(arrayType, "GetElementType");
}

core::Value BaseTypeOf(const core::Value& type) {
  if (auto record = NativeRecord(type)) {
    const core::NativeTypeRecord* base = record->base();
    return base ? NativeTypeValue(*base) : core::Value();
  }
  const core::Table* t = type.tablePointer();
  if (!t || !t->classLink()) return {};
  return core::Value(t->classLink());
}

bool PinIsType(const core::Value& a, const core::Value& b) {
  if (IsNativeType(a)) return NativeTest(a, b, "isType");
  return core::types::TypeIsType(a, b);
}

bool PinIsTypeOrDriverType(const core::Value& a, const core::Value& b) {
  if (IsNativeType(a)) return NativeTest(a, b, "isTypeOrDriverType");
  return core::types::TypeIsTypeOrDriverType(a, b);
}

core::Value NativeTypeValue(const core::NativeTypeRecord& record) {
  return core::Value(std::const_pointer_cast<core::NativeObject>(record.weak_from_this().lock()));
}

bool IsExactlyOf(const core::Value& value, const core::Value& cls) {
  const core::Table* t = value.tablePointer();
  if (!t || t->isClassRecord() || !cls.isClass()) return false;
  return t->classLink().get() == cls.tablePointer();
}

}  // namespace glimmora::blueprint
