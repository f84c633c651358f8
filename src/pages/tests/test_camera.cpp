/*
 * Builds the main camera for the test pages: projection and view are set first, then recalculated,
 * and the camera is activated last, once it is complete.
 */
#include "pages/tests/test_camera.h"

namespace glimmora::pages::tests {

std::shared_ptr<render::CameraNode> CreateMainCamera(float nearPlane, float farPlane,
                                                     const maths::vector3& position,
                                                     const maths::vector3& lookAt, const maths::vector3& up) {
  auto camera = std::make_shared<render::CameraNode>();
  // A wrapper without a node is left unnamed, and the setup goes on.
  if (const tamrixcore::NodePtr node = camera->GetCameraNode()) node->SetName(kMainCameraName);
  camera->CreateRealCameraProjection(nearPlane, farPlane);
  camera->LookAt(position, lookAt, up);
  camera->Recalculate();
  camera->SetClearColor({0, 0, 1, 1});
  camera->Activate();
  return camera;
}

}  // namespace glimmora::pages::tests
