#pragma once
// The arguments of the video page's host entries: each reader answers the argument of its kind or
// throws EntryArgumentError, which the entry turns into a logged error and no answer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::camera {

struct EntryArgumentError {
  std::string what;
};

std::int64_t WholeArg(const value::Values& args, std::size_t i, const char* entry);
double NumberArg(const value::Values& args, std::size_t i, const char* entry);
std::string TextArg(const value::Values& args, std::size_t i, const char* entry);
// A text, or nothing when the argument is absent (nil).
std::optional<std::string> OptionalTextArg(const value::Values& args, std::size_t i, const char* entry);
// A two-component vector, or a list of two numbers.
maths::vector2 Vector2Arg(const value::Values& args, std::size_t i, const char* entry);
// A four-component vector or a list of four numbers; nothing when the argument is absent (nil).
std::optional<maths::vector4> OptionalVector4Arg(const value::Values& args, std::size_t i, const char* entry);

}  // namespace glimmora::camera
