#pragma once
// What the recognition behaviours share: references read back as live objects, the detectors'
// pixels in the camera's pixel space, and the gesture placement along the camera's pick ray.
#include <array>
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/vision/vision_component.h"
#include "value/value.h"

namespace glimmora::behaviors::recognition {

// The engine object a reference holds when it is a live T; null otherwise.
template <class T>
std::shared_ptr<T> LiveAs(const value::Value& reference) {
  auto object = reference.asHandleOf<T>();
  return object && !object->isReleased() ? object : nullptr;
}
template <class T>
bool IsLive(const std::shared_ptr<T>& object) {
  return object && !object->isReleased();
}

// The factors that take a detector's pixels into the camera's: the camera resolution over the
// frame size the detector was fed at (1 each while it has none). On a phone the two agree; the
// desktop renders a recording built for 720 x 1280 into a view of its own size.
maths::vector2 CameraPixelScale(const vision::IVisionComponent& detector, const maths::vector2& resolution);

// The gesture placement: for a box (x, y, width, height in camera pixels, origin at the top left)
// in a view of `resolution`, the point d = 0.3 / s along the pick ray through the box's centre,
// s the box's diagonal relative to the view. Nothing for a box without size (no finite distance)
// or a view without one.
std::optional<maths::vector3> GesturePosition(const tamrixcore::CameraComponent& camera,
                                              const maths::vector2& resolution,
                                              const std::array<double, 4>& box);

}  // namespace glimmora::behaviors::recognition
