/*
 * Turns one argument of a host call into a typed C++ value or throws EntryArgumentError through
 * Refuse, so a handler that goes on has arguments of the right kind. The optional readers treat
 * nil as absent and throw for any other value of the wrong kind. The vector readers take a ready
 * vector first and otherwise a list, which NumbersOf checks.
 */
#include "camera/video/entry_arguments.h"

#include <array>

#include "value/function.h"
#include "value/table.h"

namespace glimmora::camera {
namespace {

// Indices count from 0 in code and from 1 in the message: index 0 of SetMixeffect gives
// "SetMixeffect: argument 1 is not a text". It never returns, which is why the readers can end
// with this call and no return value.
[[noreturn]] void Refuse(std::size_t i, const char* entry, const char* kind) {
  throw EntryArgumentError{std::string(entry) + ": argument " + std::to_string(i + 1) + " is not " + kind};
}

// The numbers of a list of exactly N of them.
template <std::size_t N>
std::optional<std::array<float, N>> NumbersOf(const value::Value& argument) {
  const value::TablePtr list = argument.asTable();
  // The length must match exactly: for N = 2 a list of three numbers is refused, not cut short.
  if (!list || list->length() != static_cast<std::int64_t>(N)) return std::nullopt;
  std::array<float, N> numbers{};
  for (std::size_t k = 0; k < N; ++k) {
    // List keys start at 1, so array place k is read from key k + 1. One element that is not a
    // number refuses the whole list.
    const std::optional<double> number = list->rawget(static_cast<std::int64_t>(k + 1)).asNumber();
    if (!number) return std::nullopt;
    numbers[k] = static_cast<float>(*number);
  }
  return numbers;
}

}  // namespace

std::int64_t WholeArg(const value::Values& args, std::size_t i, const char* entry) {
  if (const std::optional<std::int64_t> whole = value::Arg(args, i).asInteger()) return *whole;
  Refuse(i, entry, "a whole number");
}

double NumberArg(const value::Values& args, std::size_t i, const char* entry) {
  if (const std::optional<double> number = value::Arg(args, i).asNumber()) return *number;
  Refuse(i, entry, "a number");
}

std::string TextArg(const value::Values& args, std::size_t i, const char* entry) {
  if (const std::string* text = value::Arg(args, i).asString()) return *text;
  Refuse(i, entry, "a text");
}

std::optional<std::string> OptionalTextArg(const value::Values& args, std::size_t i, const char* entry) {
  // Nil is settled before TextArg is asked, because TextArg would throw for it.
  if (value::Arg(args, i).isNil()) return std::nullopt;
  return TextArg(args, i, entry);
}

maths::vector2 Vector2Arg(const value::Values& args, std::size_t i, const char* entry) {
  const value::Value& argument = value::Arg(args, i);
  if (const maths::vector2* vector = argument.as<maths::vector2>()) return *vector;
  // The list form holds floats, so its numbers are narrowed from double.
  if (const auto numbers = NumbersOf<2>(argument)) return maths::vector2((*numbers)[0], (*numbers)[1]);
  Refuse(i, entry, "a position (a list of two numbers)");
}

std::optional<maths::vector4> OptionalVector4Arg(const value::Values& args, std::size_t i,
                                                 const char* entry) {
  const value::Value& argument = value::Arg(args, i);
  // The nil test comes first, so leaving the colour out is no error, while a list of three numbers
  // falls through to Refuse.
  if (argument.isNil()) return std::nullopt;
  if (const maths::vector4* vector = argument.as<maths::vector4>()) return *vector;
  if (const auto numbers = NumbersOf<4>(argument))
    return maths::vector4((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
  Refuse(i, entry, "a colour (a list of four numbers)");
}

}  // namespace glimmora::camera
