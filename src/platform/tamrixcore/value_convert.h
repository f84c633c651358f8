#pragma once
// Conversions between values of the dynamic layer and the engine's typed state, for member setters
// and the operations that scripts call with loosely typed arguments. Each answers nothing for a value
// of the wrong kind, so that the caller can refuse it with a message.
#include <optional>
#include <string>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

// A 64-bit mask from an integer (its bits), a whole non-negative number, or the text of its decimal
// digits (how bundles store masks).
std::optional<LayerMask> ToLayerMask(const value::Value& value);
// The mask as a value: an integer holding the same 64 bits.
value::Value LayerValue(LayerMask mask);
// The decimal digits of the unsigned mask.
std::string LayerText(LayerMask mask);

std::optional<double> ToNumber(const value::Value& value);
std::optional<std::int64_t> ToInteger(const value::Value& value);
std::optional<bool> ToBoolean(const value::Value& value);
std::optional<std::string> AsText(const value::Value& value);
// A path from its text or from a path description (PathMetadata).
std::optional<std::string> AsPath(const value::Value& value);
std::optional<maths::vector2> ToVector2(const value::Value& value);
std::optional<maths::vector3> ToVector3(const value::Value& value);
std::optional<maths::vector4> ToVector4(const value::Value& value);
std::optional<maths::Quaternion> ToQuaternion(const value::Value& value);
// A colour from a Color, a vector3 (opaque) or a vector4.
std::optional<maths::Color> ToColor(const value::Value& value);

}  // namespace glimmora::tamrixcore
