/*
 * Sizes and places a quad so that it exactly fills a camera's view, either in world space from the
 * camera's pose or in the camera's own frame at a chosen depth.
 */
#include "render/nodes/view_quad.h"

#include "maths/view_camera.h"

namespace glimmora::render {

void PlaceToFillView(QuadNode& quad, const maths::vector3& eye, const maths::vector3& forward,
                     const maths::Quaternion& facing, const maths::vector2& resolution) {
  const maths::vector2 half = maths::HalfViewAtUnitDepth(resolution);  // the quad spans -1..1
  quad.SetCull(false);
  // The distance is the length of `forward`; the scale below fits only a unit vector.
  quad.SetLocalPosition(eye + forward);
  quad.SetLocalRotation(facing);
  quad.SetLocalScale(half.x, half.y, 1.0f);
}

void PlaceInFrontToFillView(QuadNode& quad, const maths::vector2& resolution, float depth) {
  const maths::vector2 half = maths::HalfViewAtUnitDepth(resolution);
  quad.SetLocalPosition(0, 0, -depth);
  // The view widens linearly with depth: a half width of 0.5 at depth 1 becomes a scale of 2 at
  // depth 4. Rotation and culling stay as the caller left them.
  quad.SetLocalScale(half.x * depth, half.y * depth, 1);
}

void PlaceToFillView(QuadNode& quad, const CameraNode& camera) {
  PlaceToFillView(quad, camera.GetPosition(), camera.GetForward(), camera.GetWorldRotation(),
                  camera.GetCameraResolution());
}

}  // namespace glimmora::render
