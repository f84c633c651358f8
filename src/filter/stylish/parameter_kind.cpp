/*
 * Maps a parameter's type name to a kind, makes a value of that kind from stored package data, and
 * mixes two made values. MakeKindValue covers what depends on the stored data alone; image indices
 * and format strings pass through as they are for a later step. Interpolate works on made values,
 * so a list must have become a vector before it can be mixed.
 */
#include "filter/stylish/parameter_kind.h"

#include "core/json/orvel_json.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

template <typename Vector>
Vector Mix(const Vector& from, const Vector& to, float t) {
  return from + (to - from) * t;
}

}  // namespace

std::optional<value::Value> VectorOfNumbers(const value::TablePtr& list, std::int64_t fewest) {
  if (!list) return std::nullopt;
  const std::int64_t length = list->length();
  // The count must equal the length, so a table with further keys beside its list part is refused,
  // as is a list of five. The test against 1 also holds when `fewest` is 0.
  if (length < fewest || length < 1 || length > 4 || static_cast<std::int64_t>(list->count()) != length)
    return std::nullopt;
  float c[4] = {0, 0, 0, 0};
  for (std::int64_t i = 0; i < length; ++i) {
    // List positions start at 1, the array's at 0.
    const value::Value element = list->at(i + 1);
    if (!element.isNumeric()) return std::nullopt;
    c[i] = static_cast<float>(*element.asNumber());
  }
  switch (length) {
    case 1:
      return value::Value(maths::vector1{c[0]});
    case 2:
      return value::Value(maths::vector2(c[0], c[1]));
    case 3:
      return value::Value(maths::vector3(c[0], c[1], c[2]));
    default:
      return value::Value(maths::vector4(c[0], c[1], c[2], c[3]));
  }
}

// The match is exact, case included: "imageindex" gives Unknown, for which MakeKindValue makes no
// value.
ParameterKind ParameterKindNamed(std::string_view name) {
  if (name == "immediate") return ParameterKind::Immediate;
  if (name == "vector") return ParameterKind::Vector;
  if (name == "json") return ParameterKind::Json;
  if (name == "imageIndex") return ParameterKind::ImageIndex;
  if (name == "formatString") return ParameterKind::FormatString;
  return ParameterKind::Unknown;
}

std::optional<value::Value> MakeKindValue(ParameterKind kind, const value::Value& stored,
                                          core::OrvelJson& json) {
  switch (kind) {
    case ParameterKind::Immediate:
      if (stored.isNumeric() || stored.isString() || stored.isBoolean()) return stored;
      return std::nullopt;
    case ParameterKind::Vector:
      return VectorOfNumbers(stored.asTable(), 1);
    case ParameterKind::Json: {
      // A missing value is refused here, before it could be written out as JSON text.
      if (stored.isAbsent()) return std::nullopt;
      std::optional<std::string> text = json.StoreJsonString(stored);
      if (!text) return std::nullopt;
      return value::Value(std::move(*text));
    }
    case ParameterKind::ImageIndex:
      if (stored.isNumeric()) return stored;
      return std::nullopt;
    case ParameterKind::FormatString:
      if (stored.isNumeric() || stored.isString()) return stored;
      return std::nullopt;
    case ParameterKind::Unknown:
      break;
  }
  return std::nullopt;
}

value::Value Interpolate(const value::Value& from, const value::Value& to, double t) {
  // Numbers are tried before the kinds are compared and are mixed in double precision: 10 to 20 at
  // t = 0.25 gives 12.5.
  if (from.isNumeric() && to.isNumeric()) {
    const double a = *from.asNumber();
    return value::Num(a + (*to.asNumber() - a) * t);
  }
  // Past this point both values are of one kind, so the vector pointers taken from `to` below are
  // as valid as those from `from`. A vector2 and a vector3 end here with `from`.
  if (from.kind() != to.kind()) return from;
  const auto f = static_cast<float>(t);
  switch (from.kind()) {
    case value::Kind::Vector1: {
      const float a = from.as<maths::vector1>()->x;
      return value::Value(maths::vector1{a + (to.as<maths::vector1>()->x - a) * f});
    }
    case value::Kind::Vector2:
      return value::Value(Mix(*from.as<maths::vector2>(), *to.as<maths::vector2>(), f));
    case value::Kind::Vector3:
      return value::Value(Mix(*from.as<maths::vector3>(), *to.as<maths::vector3>(), f));
    case value::Kind::Vector4:
      return value::Value(Mix(*from.as<maths::vector4>(), *to.as<maths::vector4>(), f));
    default:
      return from;
  }
}

}  // namespace glimmora::filter
