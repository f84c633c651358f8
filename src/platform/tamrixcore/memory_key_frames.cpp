/*
 * Evaluates key-frame curves and moves single position axes of a transform by property name, where
 * an unknown name is reported to the caller and changes nothing.
 */
#include "platform/tamrixcore/memory_key_frames.h"

#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// The position axis a property names (0, 1, 2), or -1.
int Axis(const std::string& property) {
  if (property == kPositionX) return 0;
  if (property == kPositionY) return 1;
  if (property == kPositionZ) return 2;
  return -1;
}

}  // namespace

std::optional<double> KeyFrameCurve::ValueAt(double time) const {
  if (keys.empty()) return std::nullopt;
  if (time <= keys.front().first) return keys.front().second;
  // Finds the first key at or after the time and blends from the key before it, which relies on
  // keys in ascending time. With keys (0, 10) and (2, 20), time 0.5 gives 10 + 10 * 0.5 / 2 =
  // 12.5.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const auto& [t1, v1] = keys[i];
    if (time > t1) continue;
    const auto& [t0, v0] = keys[i - 1];
    return t1 > t0 ? v0 + (v1 - v0) * (time - t0) / (t1 - t0) : v1;
  }
  return keys.back().second;
}

std::optional<double> TransformProperty(const TransformComponent& transform, const std::string& property) {
  const int axis = Axis(property);
  if (axis < 0) return std::nullopt;
  return transform.GetLocalPosition()[axis];
}

bool SetTransformProperty(TransformComponent& transform, const std::string& property, double value) {
  const int axis = Axis(property);
  if (axis < 0) return false;
  // The whole position is read, changed on one axis and set again, so the other two axes keep
  // their values.
  maths::vector3 position = transform.GetLocalPosition();
  position[axis] = static_cast<float>(value);
  transform.SetLocalPosition(position);
  return true;
}

}  // namespace glimmora::tamrixcore
