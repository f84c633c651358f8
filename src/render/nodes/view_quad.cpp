#include "render/nodes/view_quad.h"

namespace glimmora::render {

float AspectOf(const maths::vector2& resolution) {
  return resolution.x > 0.0f && resolution.y > 0.0f ? resolution.x / resolution.y : 1.0f;
}

void PlaceToFillView(QuadNode& quad, const maths::vector3& eye, const maths::vector3& forward,
                     const maths::Quaternion& facing, float aspect) {
  quad.SetCull(false);
  quad.SetLocalPosition(eye + forward);
  quad.SetLocalRotation(facing);
  quad.SetLocalScale(aspect, 1.0f, 1.0f);
}

void PlaceToFillView(QuadNode& quad, const CameraNode& camera) {
  PlaceToFillView(quad, camera.GetPosition(), camera.GetForward(), camera.GetWorldRotation(),
                  AspectOf(camera.GetCameraResolution()));
}

}  // namespace glimmora::render
