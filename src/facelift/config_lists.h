#pragma once
// Reading and editing the number lists of a face-lift parameter file (a table loaded from JSON): a
// list of pairs {x, y} per row (FaceParam, ChinParam, ...) or a flat list of numbers (EyescaleParam).
// Positions count from 1, as the file's lists do.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "facelift/module_args.h"
#include "maths/maths.h"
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

// The editor's pair edits of one row: "X" and "Y" set elements 1 and 2 of row `row` of paramKey,
// "R" element 1 of that row of radiusKey, raised to minRadius. False for any other attribute.
bool EditRowPair(const value::Value& config, const ParamEdit& edit, std::int64_t row,
                 std::string_view paramKey, std::string_view radiusKey, double minRadius = -1e300);

// A deep copy of the list under the key, logging logPrefix and its number of entries.
value::Value CloneCounted(const value::Value& config, std::string_view key, std::string_view logPrefix);

}  // namespace glimmora::facelift
