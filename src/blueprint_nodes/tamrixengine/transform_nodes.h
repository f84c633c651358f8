#pragma once
// Folder "tamrixengine.componet.transform": the nodes that read and write a scene node's transform
// (local and world position, rotation as a quaternion or Euler angles, scale), map a screen point to
// the world at a node's depth ("NDC->World") and step a node towards a position ("Move To Position").
// Their "target" pins take a TransformComponent or a scene node (component_pins.h).
#include "blueprint_nodes/node_declaration.h"
#include "maths/maths.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder TransformNodes(runtime::Runtime& rt);

// "NDC->World": the world point at screen position `screen` (standard space: centre origin, y up, in
// [-1, 1]) and at the depth of `world` as the camera `viewProj` sees it. The engine's view-projection
// maps column vectors (clip = M v), which is the row-vector product v M of the transposed matrix;
// with `orthographic` the homogeneous divide is skipped.
maths::vector3 ScreenToWorld(const maths::vector2& screen, const maths::vector3& world,
                             const maths::Matrix44& viewProj, bool orthographic);

// The standard-space point of a device-space one (top-left origin, y down, in [0, 1]); no clamping.
maths::vector2 DeviceToStandard(const maths::vector2& device);

// "Move To Position": the position `fraction` of the way from `from` to `to`. Decided: a total time
// of 0 moves all the way (the fraction is then 1), never to a NaN or infinite position.
maths::vector3 MoveStep(const maths::vector3& from, const maths::vector3& to, double totalTime,
                        double movingTime);

}  // namespace glimmora::blueprint
