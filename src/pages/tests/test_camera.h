#pragma once
// What the test entries share: the main camera "MainCamera" they make (CreateCR), and the frame-rate
// and exit lines they write.
#include <memory>

#include "maths/maths.h"
#include "render/nodes/camera_node.h"

namespace glimmora::pages::tests {

// The tag of both entries' lines ("[test::initialize]", ...) and the scene they draw in.
inline constexpr const char* kTestTag = "test";
inline constexpr const char* kTestScene = "test";
inline constexpr const char* kMainCameraName = "MainCamera";
// The warning both entries write last at Exit: 61 asterisks, then "main_test:Exit".
inline constexpr const char* kExitLine =
    "*************************************************************main_test:Exit";

// A camera node wrapper named "MainCamera" in the default scene: real-camera projection with near and
// far, looking from `position` at `lookAt` with `up`, recalculated, cleared in blue (0, 0, 1, 1) and
// activated.
std::shared_ptr<render::CameraNode> CreateMainCamera(float nearPlane, float farPlane,
                                                     const maths::vector3& position,
                                                     const maths::vector3& lookAt, const maths::vector3& up);

}  // namespace glimmora::pages::tests
