/*
 * Wraps a light component and passes settings on to it, ignoring them when the component could not
 * be made. The shadow cameras are built on demand as CameraNode views that share this node and its
 * transform, and are then cached in two members.
 */
#include "render/nodes/light_node.h"

namespace glimmora::render {

LightNode::LightNode(tamrixcore::LightType type) {
  SetName("LightNode");
  light = std::dynamic_pointer_cast<tamrixcore::LightComponent>(CreateComponent(tamrixcore::CT_LIGHT));
  if (light) light->SetLightType(type);
}

void LightNode::SetColor(const maths::vector3& color) {
  if (light) light->SetColor(color);
}
void LightNode::SetLocalDirection(const maths::vector3& direction) {
  if (light) light->SetLocalDirection(direction);
}
void LightNode::SetRange(float range) {
  if (light) light->SetRange(range);
}
void LightNode::SetLightAngle(float angle) {
  if (light) light->SetLightAngle(angle);
}
void LightNode::EnableShadowCaster(tamrixcore::ShadowType type) {
  if (light) light->EnableShadowCaster(type);
}
void LightNode::DisableShadowCaster() {
  if (light) light->DisableShadowCaster();
}

std::pair<std::shared_ptr<CameraNode>, std::shared_ptr<CameraNode>> LightNode::GetShadowCamera() {
  // The light is asked for its camera only while no view is cached. A view made from a null camera
  // is cached as well and keeps that null on later calls, which is why EnableShadowCaster has to
  // come first.
  if (!shadowcamera) shadowcamera = CameraNode::MakeView(light ? light->GetShadowCamera() : nullptr, *this);
  if (!transparentshadowcamera)
    transparentshadowcamera =
        CameraNode::MakeView(light ? light->GetTransparentShadowCamera() : nullptr, *this);
  return {shadowcamera, transparentshadowcamera};
}

}  // namespace glimmora::render
