#pragma once
// VRCameraComponent: a kind of camera component, stored in scene bundles under its own type name. It
// is the node's camera (component type CT_CAMERA) and draws, culls and carries its members exactly
// as a CameraComponent does.
#include "platform/tamrixcore/camera_component.h"

namespace glimmora::tamrixcore {

class VRCameraComponent : public CameraComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit VRCameraComponent(const std::shared_ptr<Node>& host) : CameraComponent(host) {}
};

}  // namespace glimmora::tamrixcore
