#include "pages/cutter/entry_arguments.h"

#include <array>

#include "value/table.h"

namespace glimmora::pages::cutter::entry_arguments {
namespace {

// The numbers of a list of exactly N of them.
template <std::size_t N>
std::optional<std::array<float, N>> NumbersOf(const value::Value& argument) {
  const value::TablePtr list = argument.asTable();
  if (!list || list->length() != static_cast<std::int64_t>(N)) return std::nullopt;
  std::array<float, N> numbers{};
  for (std::size_t k = 0; k < N; ++k) {
    const std::optional<double> number = list->rawget(static_cast<std::int64_t>(k + 1)).asNumber();
    if (!number) return std::nullopt;
    numbers[k] = static_cast<float>(*number);
  }
  return numbers;
}

}  // namespace

void Refuse(std::size_t position, const char* entry, const char* kind) {
  throw EntryArgumentError{std::string(entry) + ": argument " + std::to_string(position + 1) + " is not " +
                           kind};
}

std::optional<maths::vector2> PositionOf(const value::Value& argument) {
  if (const maths::vector2* vector = argument.as<maths::vector2>()) return *vector;
  if (const auto numbers = NumbersOf<2>(argument)) return maths::vector2((*numbers)[0], (*numbers)[1]);
  return std::nullopt;
}

std::optional<maths::vector4> ColourOf(const value::Value& argument) {
  if (const maths::vector4* vector = argument.as<maths::vector4>()) return *vector;
  if (const auto numbers = NumbersOf<4>(argument))
    return maths::vector4((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
  return std::nullopt;
}

}  // namespace glimmora::pages::cutter::entry_arguments
