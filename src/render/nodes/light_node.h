#pragma once
// LightNode: a TransNode with a light component of a given type. Its shadow cameras are handed out
// as two CameraNode views, made on the first GetShadowCamera and kept for the light's lifetime;
// callers switch shadow casting on before they ask for them.
#include <memory>
#include <utility>

#include "platform/tamrixcore/light_component.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/trans_node.h"

namespace glimmora::render {

class LightNode : public TransNode {
 public:
  // TransNode's constructor; names the node "LightNode", makes the light and sets its type.
  explicit LightNode(tamrixcore::LightType type);

  std::shared_ptr<tamrixcore::LightComponent> light;
  std::shared_ptr<CameraNode> shadowcamera;
  std::shared_ptr<CameraNode> transparentshadowcamera;

  void SetColor(const maths::vector3& color);
  void SetLocalDirection(const maths::vector3& direction);
  void SetRange(float range);
  void SetLightAngle(float angle);
  void EnableShadowCaster(tamrixcore::ShadowType type);
  void DisableShadowCaster();
  // (shadow camera view, transparent-shadow camera view); the same two on every call.
  std::pair<std::shared_ptr<CameraNode>, std::shared_ptr<CameraNode>> GetShadowCamera();
};

}  // namespace glimmora::render
