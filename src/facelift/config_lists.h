#pragma once
// Reading and editing the number lists of a face-lift parameter file (a table loaded from JSON): a
// list of pairs {x, y} per row (FaceParam, ChinParam, ...) or a flat list of numbers (EyescaleParam).
// Positions count from 1, as the file's lists do.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/maths/maths.h"
#include "value/value.h"

namespace glimmora::facelift {

// `count` pairs {x, y} of the key, or nothing when the key or a number is missing.
std::optional<std::vector<maths::vector2>> ReadPairs(const value::Value& config, std::string_view key,
                                                     std::size_t count);
// `count` numbers of a flat list, or nothing when the key or a number is missing.
std::optional<std::vector<double>> ReadNumbers(const value::Value& config, std::string_view key,
                                               std::size_t count);
// The list stored under the key, or an absent value.
value::Value ListOf(const value::Value& config, std::string_view key);

// Writes element `element` of row `row` of a list of rows (false when the row is not there).
bool SetRowElement(const value::Value& config, std::string_view key, std::int64_t row, std::int64_t element,
                   double number);
// Writes element `element` of a flat list (false when the list is not there).
bool SetElement(const value::Value& config, std::string_view key, std::int64_t element, double number);

}  // namespace glimmora::facelift
