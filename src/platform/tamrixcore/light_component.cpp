/*
 * Keeps a light's settings and makes its two shadow cameras on demand, each from the range held at
 * that moment, so a later range leaves an existing camera as it was.
 */
#include "platform/tamrixcore/light_component.h"

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& LightComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("LightComponent", &IComponent::Type(), ComponentFactory(CT_LIGHT));
  return *record;
}

void LightComponent::SetLocalDirection(const maths::vector3& d) {
  // A near-zero vector has no direction to normalise; the previous one stays.
  if (glm::length(d) > 1e-6f) direction_ = glm::normalize(d);
}

void LightComponent::EnableShadowCaster(ShadowType type) {
  shadow_ = type;
}

CameraPtr LightComponent::MakeShadowCamera() {
  auto camera = std::make_shared<CameraComponent>(GetHostNode());
  // A range of 0.1 or less becomes 10, keeping the second bound above the first.
  camera->CreateOrthographiProjection(0.1f, range_ > 0.1f ? range_ : 10.0f);
  camera->FixedResolution({1024.0f, 1024.0f});
  return camera;
}

CameraPtr LightComponent::GetShadowCamera() {
  // After release no camera is made, so the result can be null.
  if (!shadowCamera_ && !isReleased()) shadowCamera_ = MakeShadowCamera();
  return shadowCamera_;
}

CameraPtr LightComponent::GetTransparentShadowCamera() {
  if (!transparentShadowCamera_ && !isReleased()) transparentShadowCamera_ = MakeShadowCamera();
  return transparentShadowCamera_;
}

void LightComponent::Release() {
  if (isReleased()) return;
  if (shadowCamera_) shadowCamera_->Release();
  if (transparentShadowCamera_) transparentShadowCamera_->Release();
  IComponent::Release();
}

}  // namespace glimmora::tamrixcore
