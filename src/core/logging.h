#pragma once
// The logging globals: the text form of a value to the core log service as information, warning or
// error.
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

void LOG(const Value& value);
void WARNING(const Value& value);
void ERROR(const Value& value);
// Texts go straight through.
inline void LOG(const char* text) {
  LOG(Value(text));
}
inline void WARNING(const char* text) {
  WARNING(Value(text));
}
inline void ERROR(const char* text) {
  ERROR(Value(text));
}
inline void LOG(const std::string& text) {
  LOG(Value(text));
}
inline void WARNING(const std::string& text) {
  WARNING(Value(text));
}
inline void ERROR(const std::string& text) {
  ERROR(Value(text));
}

}  // namespace glimmora::core
