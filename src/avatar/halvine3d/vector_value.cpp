#include "avatar/halvine3d/vector_value.h"

#include <cmath>

#include "value/table.h"

namespace glimmora::avatar::halvine3d {

std::optional<maths::vector3> Vector3Of(const value::Value& v) {
  if (const maths::vector3* given = v.as<maths::vector3>()) {
    if (!std::isfinite(given->x) || !std::isfinite(given->y) || !std::isfinite(given->z)) return std::nullopt;
    return *given;
  }
  const value::Table* list = v.tablePointer();
  if (!list) return std::nullopt;
  maths::vector3 out{0.0f};
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> n = list->at(i + 1).asNumber();
    if (!n || !std::isfinite(*n)) return std::nullopt;
    out[i] = static_cast<float>(*n);
  }
  return out;
}

}  // namespace glimmora::avatar::halvine3d
