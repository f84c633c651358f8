/*
 * Builds a mesh part and turns it each frame so that its forward axis, +z, points along the
 * record's gaze after scaling.
 */
#include "avatar/emoji/parts/eye.h"

#include <cmath>

#include "maths/rotations.h"
#include "value/table.h"

namespace glimmora::avatar::emoji::parts {

void eye::CreateModel(const value::Value& entry, model* attachTo,
                      const std::optional<tamrixcore::BoundingBox>& bindBox,
                      const value::Value& renderBefore) {
  model::CreateModel(entry, attachTo, bindBox, renderBefore);
  const value::TablePtr table = entry.asTable();
  // When the mesh failed to load, the scales keep their defaults of 1.
  if (!node || !table) return;
  if (const value::TablePtr scale = table->rawget("dir_scale").asTable()) {
    const auto component = [&](std::int64_t i) -> std::optional<float> {
      const std::optional<double> n = scale->rawget(i).asNumber();
      if (!n) return std::nullopt;
      return static_cast<float>(*n);
    };
    eye_scale_x = component(1);
    eye_scale_y = component(2);
  }
}

maths::vector3 eye::ScaleLookat(const maths::vector3& vector, std::optional<float> sx,
                                std::optional<float> sy) {
  float x = vector.x, y = vector.y;
  if (sx) x *= *sx;
  if (sy) y *= *sy;
  // The incoming z is ignored and rebuilt so that the result has unit length. With sx = 0.5, (0.6,
  // 0, 0.8) gives x = 0.3 and z = sqrt(0.91), about 0.95. With sx = 2, x = 1.2 and the square sum
  // 1.44 would make the root negative, so the result is (1, 0, 0).
  const float planar = x * x + y * y;
  if (planar > 1.0f) {
    const float length = std::sqrt(planar);
    return {x / length, y / length, 0.0f};
  }
  return {x, y, std::sqrt(1.0f - planar)};
}

void eye::UpdateModel(const EmojiData* record, double /*def*/) {
  if (!record) return;
  const maths::vector3 t = ScaleLookat(LookatOrAhead(record->lookat), eye_scale_x, eye_scale_y);
  if (node) node->SetLocalRotation(maths::AxisToAxis({0.0f, 0.0f, 1.0f}, t));
}

}  // namespace glimmora::avatar::emoji::parts
