/*
 * Converts between face records and the pose solvers: relative landmarks become view pixels on the
 * way in, and a solver's double-precision pose becomes a float Posture on the way out.
 * LandmarkPixels gives all requested points or none, because the estimators match pixels to model
 * points by their place in the list.
 */
#include "detection/pose/landmark_pixels.h"

#include <numbers>

#include "core/logging.h"

namespace glimmora::detection {

// Relative y points up while pixel y grows downwards, hence the minus. In a 720 x 1280 view, (0.5,
// 0.5) becomes (540, 320).
maths::vector2 ToViewPixels(const maths::vector2& relative, const FrameSize& view) {
  return {view.x * (relative.x * 0.5f + 0.5f), view.y * (0.5f - relative.y * 0.5f)};
}

std::optional<pnp::Points2> LandmarkPixels(const faceinfo& face, std::span<const int> ids,
                                           const FrameSize& view, std::string& reason) {
  if (!IsValidFrameSize(view)) {
    reason = "the render view has no size";
    return std::nullopt;
  }
  pnp::Points2 pixels;
  pixels.reserve(ids.size());
  for (int id : ids) {
    const std::optional<maths::vector2> landmark = face.GetKeypoint(id);
    if (!landmark) {
      reason = "the face has no landmark " + std::to_string(id) + " (it has " +
               std::to_string(face.Keypoint.size()) + ")";
      return std::nullopt;
    }
    const maths::vector2 p = ToViewPixels(*landmark, view);
    pixels.emplace_back(p.x, p.y);
  }
  return pixels;
}

Posture ToPosture(const pnp::CameraPose& pose) {
  Posture out;
  out.position = maths::vector3(static_cast<float>(pose.position.x()), static_cast<float>(pose.position.y()),
                                static_cast<float>(pose.position.z()));
  const Eigen::Quaterniond& q = pose.rotation;
  // The scalar part goes first, as in Posture's identity {1, 0, 0, 0}.
  out.rotation = maths::Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()),
                                   static_cast<float>(q.y()), static_cast<float>(q.z()));
  return out;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

void LogNoPosture(std::string_view estimator, size_t index, std::string_view reason) {
  core::ERROR(std::string(estimator) + ": no posture for face " + std::to_string(index) + ": " +
              std::string(reason));
}

}  // namespace glimmora::detection
