/*
 * Each conversion tries the accepted kinds one after another and returns at the first that fits,
 * so a value that fits none falls through to nullopt. Nothing is logged and no state is kept
 * between calls; the caller decides what a refusal means. The vector and colour conversions also
 * accept neighbouring widths, dropping surplus components or filling in missing ones.
 */
#include "platform/tamrixcore/value_convert.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

std::optional<LayerMask> ToLayerMask(const value::Value& value) {
  if (value.isInteger()) return static_cast<LayerMask>(*value.asInteger());
  if (value.isNumber()) {
    const double d = *value.asNumber();
    // Written as a negation so that NaN is refused too. The upper bound is 2^64, the first double
    // past the mask's range, which the cast below could not represent; 2.5 fails the floor test.
    if (!(d >= 0.0) || d >= 18446744073709551616.0 || std::floor(d) != d) return std::nullopt;
    return static_cast<LayerMask>(d);
  }
  if (const std::string* text = value.asString()) {
    LayerMask mask = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    auto [end, ec] = std::from_chars(first, last, mask);
    // The whole text must be digits: "12a" stops before the end, "-1" and "" do not parse, and a
    // number of 2^64 or more reports an error through ec.
    if (ec != std::errc() || end != last || text->empty()) return std::nullopt;
    return mask;
  }
  return std::nullopt;
}

value::Value LayerValue(LayerMask mask) {
  std::int64_t bits;
  // A mask with its top bit set becomes a negative integer: all 64 bits set gives -1, which
  // ToLayerMask casts back to the same mask.
  std::memcpy(&bits, &mask, sizeof bits);
  return value::Int(bits);
}

std::string LayerText(LayerMask mask) {
  return std::to_string(mask);
}

std::optional<double> ToNumber(const value::Value& value) {
  return value.asNumber();
}

std::optional<std::int64_t> ToInteger(const value::Value& value) {
  return value.asInteger();
}

std::optional<bool> ToBoolean(const value::Value& value) {
  if (value.isBoolean()) return value.asBoolean();
  return std::nullopt;
}

std::optional<std::string> AsText(const value::Value& value) {
  if (const std::string* s = value.asString()) return *s;
  return std::nullopt;
}

std::optional<std::string> AsPath(const value::Value& value) {
  if (const std::string* s = value.asString()) return *s;
  if (auto path = value.asHandleOf<PathMetadata>(); path && !path->isReleased()) return path->Path;
  return std::nullopt;
}

std::optional<maths::vector2> ToVector2(const value::Value& value) {
  if (const auto* v = value.as<maths::vector2>()) return *v;
  if (const auto* v = value.as<maths::vector3>()) return maths::vector2(*v);
  if (const auto* v = value.as<maths::vector4>()) return maths::vector2(*v);
  return std::nullopt;
}

std::optional<maths::vector3> ToVector3(const value::Value& value) {
  if (const auto* v = value.as<maths::vector3>()) return *v;
  if (const auto* v = value.as<maths::vector4>()) return maths::vector3(*v);
  if (const auto* v = value.as<maths::vector2>()) return maths::vector3(*v, 0.0f);
  return std::nullopt;
}

std::optional<maths::vector4> ToVector4(const value::Value& value) {
  if (const auto* v = value.as<maths::vector4>()) return *v;
  // A missing w becomes 1, whereas ToVector3 fills a missing z with 0.
  if (const auto* v = value.as<maths::vector3>()) return maths::vector4(*v, 1.0f);
  if (const auto* c = value.as<maths::Color>()) return maths::vector4(c->r, c->g, c->b, c->a);
  return std::nullopt;
}

std::optional<maths::Quaternion> ToQuaternion(const value::Value& value) {
  if (const auto* q = value.as<maths::Quaternion>()) return *q;
  return std::nullopt;
}

std::optional<maths::Color> ToColor(const value::Value& value) {
  if (const auto* c = value.as<maths::Color>()) return *c;
  // Channels are taken over unclamped.
  if (const auto* v = value.as<maths::vector4>()) return maths::Color{v->x, v->y, v->z, v->w};
  if (const auto* v = value.as<maths::vector3>()) return maths::Color{v->x, v->y, v->z, 1.0f};
  return std::nullopt;
}

}  // namespace glimmora::tamrixcore
