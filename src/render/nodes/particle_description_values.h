#pragma once
// Reading the values of a particle description: numbers, vectors from lists or from objects with
// named fields, and lists of texts and integers. A value of the wrong kind reads as absent; reals
// that are not finite are refused, so a broken description cannot bring NaN into the emitter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "value/table.h"

namespace glimmora::render::description {

value::TablePtr Table(const value::TablePtr& owner, std::string_view key);
std::optional<double> Number(const value::Value& value);
std::optional<double> Number(const value::TablePtr& owner, std::string_view key);
std::optional<std::string> Text(const value::TablePtr& owner, std::string_view key);
bool Flag(const value::TablePtr& owner, std::string_view key);
// The first `count` reals of a list (missing ones are 0); absent when the value is no list.
std::optional<maths::vector4> ListVector(const value::Value& value, int count);
// An object's fields x, y, z, w (the first `count` of them; missing ones are 0).
std::optional<maths::vector4> FieldVector(const value::Value& value, int count);
// The one-real form of a range end: the object's field n.
std::optional<double> FieldN(const value::Value& value);
std::vector<std::string> Texts(const value::Value& value);
std::vector<std::int64_t> Integers(const value::Value& value);
// The entries of a list in order (tables only; other entries are skipped with a message).
std::vector<value::TablePtr> Entries(const value::Value& value, std::string_view what);

}  // namespace glimmora::render::description
