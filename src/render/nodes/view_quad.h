#pragma once
// Where a full-screen quad stands so that a camera with a real-camera projection (a vertical view
// of 90 degrees) sees it filling its view: one unit in front of the camera, turned as the camera is
// and as wide as the view's aspect. Culling is switched off: the quad is meant to be drawn whole.
#include "platform/maths/maths.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"

namespace glimmora::render {

// The aspect of a resolution, 1 for an empty one.
float AspectOf(const maths::vector2& resolution);

void PlaceToFillView(QuadNode& quad, const maths::vector3& eye, const maths::vector3& forward,
                     const maths::Quaternion& facing, float aspect);
// The same for the camera as it stands now, at the aspect of its resolution.
void PlaceToFillView(QuadNode& quad, const CameraNode& camera);

}  // namespace glimmora::render
