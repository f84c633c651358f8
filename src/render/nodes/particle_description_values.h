#pragma once
// Reading the values of a particle description: numbers, vectors from lists or from objects with
// named fields, and lists of texts and integers. A value of the wrong kind reads as absent; reals
// that are not finite are refused, so a broken description cannot bring NaN into the emitter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/table.h"
#include "platform/maths/maths.h"

namespace glimmora::render::description {

core::TablePtr Table(const core::TablePtr& owner, std::string_view key);
std::optional<double> Number(const core::Value& value);
std::optional<double> Number(const core::TablePtr& owner, std::string_view key);
std::optional<std::string> Text(const core::TablePtr& owner, std::string_view key);
bool Flag(const core::TablePtr& owner, std::string_view key);
// The first `count` reals of a list (missing ones are 0); absent when the value is no list.
std::optional<maths::vector4> ListVector(const core::Value& value, int count);
// An object's fields x, y, z, w (the first `count` of them; missing ones are 0).
std::optional<maths::vector4> FieldVector(const core::Value& value, int count);
// The one-real form of a range end: the object's field n.
std::optional<double> FieldN(const core::Value& value);
std::vector<std::string> Texts(const core::Value& value);
std::vector<std::int64_t> Integers(const core::Value& value);
// The entries of a list in order (tables only; other entries are skipped with a message).
std::vector<core::TablePtr> Entries(const core::Value& value, std::string_view what);

}  // namespace glimmora::render::description
