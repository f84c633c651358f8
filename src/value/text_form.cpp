/*
 * Turns a value into display text by switching on its kind: scalars and vectors are written out,
 * while things known by identity give a type name and an address. Objects and class records go
 * through ObjectText, which calls their OnString hook and hands an answer that isn't a string back
 * to ToText. That answer may be another object, so a per-thread counter bounds the loop.
 */
#include "value/text_form.h"

#include <cstdio>

#include "value/class_record.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::value {
namespace {

std::string ReferenceText(const char* kind, const void* address) {
  char text[48];
  std::snprintf(text, sizeof text, "%s: 0x%llx", kind,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

// Each float is widened to double before formatting, so digits beyond float precision can show:
// 0.1f comes out as 0.10000000149012, while 0.5f stays 0.5.
std::string Floats(const char* name, std::initializer_list<float> parts) {
  std::string text = name;
  text += "(";
  bool first = true;
  for (float f : parts) {
    if (!first) text += ", ";
    text += NumberText(f);
    first = false;
  }
  return text + ")";
}

// How deep conversions of objects to text are nested on this thread: a guard on the call stack, as
// deep as the stack itself and back to nothing when the outermost conversion returns.
thread_local int textDepth = 0;

std::string ObjectText(const Value& value) {
  // Every conversion of an object to text goes through its OnString; a broken hook must not recurse.
  int& depth = textDepth;
  // The counter is tested before it is raised, so depths 0 to 16 run the hook, 17 nested
  // conversions in all, and the next one falls back to the plain address.
  if (depth > 16) return ReferenceText("table", value.address());
  ++depth;
  // Lowers the counter on return and also when the hook throws; otherwise a failed conversion
  // would use up depth on this thread for good. It runs after the return expression, so a nested
  // ToText still counts.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth};
  Value hook = value.asTable()->get("OnString");
  // Without an OnString function the result is absent, and the text becomes "nil".
  Value result = hook.isFunction() ? CallFirst(hook, {value}) : Value();
  return result.isString() ? *result.asString() : ToText(result);
}

}  // namespace

std::string NumberText(double number) {
  char text[40];
  std::snprintf(text, sizeof text, "%.14g", number);
  return text;
}

std::string ToText(const Value& value) {
  switch (value.kind()) {
    case Kind::Nil:
      return "nil";
    case Kind::Boolean:
      return *value.asBoolean() ? "true" : "false";
    case Kind::Integer:
      return std::to_string(*value.asInteger());
    case Kind::Number:
      return NumberText(*value.asNumber());
    case Kind::String:
      return *value.asString();
    case Kind::Table:
      if (value.asTable()->classLink() || value.isClass()) return ObjectText(value);
      return ReferenceText("table", value.address());
    case Kind::Function:
      return ReferenceText("function", value.address());
    case Kind::Handle:
      return ReferenceText("userdata", value.address());
    case Kind::Vector1:
      return Floats("vector1", {value.as<maths::vector1>()->x});
    case Kind::Vector2: {
      auto v = *value.as<maths::vector2>();
      return Floats("vector2", {v.x, v.y});
    }
    case Kind::Vector3: {
      auto v = *value.as<maths::vector3>();
      return Floats("vector3", {v.x, v.y, v.z});
    }
    case Kind::Vector4: {
      auto v = *value.as<maths::vector4>();
      return Floats("vector4", {v.x, v.y, v.z, v.w});
    }
    case Kind::Quaternion: {
      auto q = *value.as<maths::Quaternion>();
      return Floats("Quaternion", {q.x, q.y, q.z, q.w});
    }
    case Kind::Color: {
      auto c = *value.as<maths::Color>();
      return Floats("Color", {c.r, c.g, c.b, c.a});
    }
    case Kind::Matrix33:
      return ReferenceText("Matrix33", value.as<maths::Matrix33>());
    case Kind::Matrix44:
      return ReferenceText("Matrix44", value.as<maths::Matrix44>());
    case Kind::VectorArray: {
      const maths::AnyVectorArray* array = value.as<maths::AnyVectorArray>();
      return ReferenceText(maths::TypeNameOf(*array).data(), array);
    }
    case Kind::Count:
      break;
  }
  return "nil";
}

}  // namespace glimmora::value
