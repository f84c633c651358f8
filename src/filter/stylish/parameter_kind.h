#pragma once
// The kinds of a stylish chain's parameters (`Type` of a material parameter) and the first step of
// making a value of each from what the package stores:
//
//   "immediate"    a number, text or truth value, unchanged
//   "vector"       a list of 1 to 4 numbers, as vector1 .. vector4 (any other list gives no value)
//   "json"         any JSON value, as its JSON text
//   "imageIndex"   a number, the index of an image of a sequence (the texture is looked up later)
//   "formatString" a number or a text, handed to a formatter later
//
// Any other kind gives no value. Interpolating two made values mixes numbers, and vectors of one size
// component by component; values of any other kind are not mixed: the earlier key's value holds until
// the next key.
#include <optional>
#include <string_view>

#include "value/table.h"
#include "value/value.h"

namespace glimmora::core {
class OrvelJson;
}  // namespace glimmora::core

namespace glimmora::filter {

enum class ParameterKind { Immediate, Vector, Json, ImageIndex, FormatString, Unknown };

ParameterKind ParameterKindNamed(std::string_view name);

// A list of `fewest` to 4 numbers as vector1 .. vector4 (a list of 1 as vector1); absent for any
// other list.
std::optional<value::Value> VectorOfNumbers(const value::TablePtr& list, std::int64_t fewest);

// The kind step; absent when the stored value gives no value of the kind. JSON texts are written by
// `json`.
std::optional<value::Value> MakeKindValue(ParameterKind kind, const value::Value& stored,
                                          core::OrvelJson& json);

// from + (to - from) * t for numbers and vectors of one size; `from` for anything else.
value::Value Interpolate(const value::Value& from, const value::Value& to, double t);

}  // namespace glimmora::filter
