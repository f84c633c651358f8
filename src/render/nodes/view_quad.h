#pragma once
// Where a full-screen quad stands so that a camera with a real-camera projection sees it filling its
// view: one unit in front of the camera, turned as the camera is and as large as the view of that
// resolution is at that depth (maths::HalfViewAtUnitDepth). Culling is switched off: the quad is
// meant to be drawn whole.
#include "maths/maths.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"

namespace glimmora::render {

void PlaceToFillView(QuadNode& quad, const maths::vector3& eye, const maths::vector3& forward,
                     const maths::Quaternion& facing, const maths::vector2& resolution);
// The same for the camera as it stands now, at its resolution.
void PlaceToFillView(QuadNode& quad, const CameraNode& camera);
// A quad in the camera's own frame (as a blit material draws it, its corners taken through the
// camera): `depth` units down its -z, as large as the view of that resolution is at that depth.
void PlaceInFrontToFillView(QuadNode& quad, const maths::vector2& resolution, float depth);

}  // namespace glimmora::render
