#pragma once
// LightComponent: a light's type, colour, direction, range and cone angle, and, while it casts
// shadows, its shadow camera and transparent-shadow camera (camera components on the light's node,
// owned by the light).
#include <memory>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class LightComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit LightComponent(const std::shared_ptr<Node>& host) : IComponent(CT_LIGHT, host) {}

  LightType GetLightType() const { return type_; }
  void SetLightType(LightType type) { type_ = type; }
  maths::vector3 GetColor() const { return color_; }
  void SetColor(const maths::vector3& c) { color_ = c; }
  float GetIntensity() const { return intensity_; }
  void SetIntensity(float i) { intensity_ = i; }
  maths::vector3 GetLocalDirection() const { return direction_; }
  void SetLocalDirection(const maths::vector3& d);
  float GetRange() const { return range_; }
  void SetRange(float r) { range_ = r; }
  // The resource type of the feature the light belongs to; 0 unless set.
  int GetResourceType() const { return resourceType_; }
  void SetResourceType(int type) { resourceType_ = type; }
  float GetLightAngle() const { return angle_; }
  void SetLightAngle(float a) { angle_ = a; }

  void EnableShadowCaster(ShadowType type);
  void DisableShadowCaster() { shadow_ = ST_SHADOW_NONE; }
  ShadowType GetShadowType() const { return shadow_; }
  bool IsOverrideShadowSetting = false;

  // Made on first use; the same two cameras afterwards.
  CameraPtr GetShadowCamera();
  CameraPtr GetTransparentShadowCamera();

  void Release() override;

 private:
  CameraPtr MakeShadowCamera();
  LightType type_ = LT_DIRECTIONAL;
  maths::vector3 color_{1.0f};
  float intensity_ = 1.0f;
  maths::vector3 direction_{0.0f, 0.0f, -1.0f};
  float range_ = 10.0f;
  float angle_ = 45.0f;
  int resourceType_ = 0;
  ShadowType shadow_ = ST_SHADOW_NONE;
  CameraPtr shadowCamera_, transparentShadowCamera_;
};

}  // namespace glimmora::tamrixcore
