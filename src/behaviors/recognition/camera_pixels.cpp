/*
 * Turns what a detector reports in its own pixels into terms the camera can use: a scale between
 * the two pixel spaces, and a 3D point for a box already in camera pixels.
 */
#include "behaviors/recognition/camera_pixels.h"

#include <cmath>

namespace glimmora::behaviors::recognition {

maths::vector2 CameraPixelScale(const vision::IVisionComponent& detector, const maths::vector2& resolution) {
  const std::optional<maths::vector2> fed = detector.DetectSize();
  if (!fed || fed->x <= 0.0f || fed->y <= 0.0f || resolution.x <= 0.0f || resolution.y <= 0.0f)
    return maths::vector2(1.0f);
  // A 360 x 640 frame under a 720 x 1280 camera gives (2, 2).
  return resolution / *fed;
}

std::optional<maths::vector3> GesturePosition(const tamrixcore::CameraComponent& camera,
                                              const maths::vector2& resolution,
                                              const std::array<double, 4>& box) {
  const double w = resolution.x, h = resolution.y;
  // Written as negated comparisons so that NaN is refused too.
  if (!(w > 0.0) || !(h > 0.0)) return std::nullopt;
  const double s = std::sqrt((box[2] / w) * (box[2] / w) + (box[3] / h) * (box[3] / h));
  if (!(s > 0.0) || !std::isfinite(s)) return std::nullopt;
  const double cx = box[0] + box[2] / 2, cy = box[1] + box[3] / 2;
  // In a 720 x 1280 view the centre (360, 640) becomes (0, 0) and the top left corner (-1, 1).
  const double u = cx / w * 2 - 1, v = 1 - cy / h * 2;
  const tamrixcore::Ray ray = camera.PickRay(maths::vector2(static_cast<float>(u), static_cast<float>(v)));
  const double d = 0.3 / s;
  return ray.origin + ray.direction * static_cast<float>(d);
}

}  // namespace glimmora::behaviors::recognition
