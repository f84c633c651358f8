/*
 * Sets up shadows and lights around one main camera. The constructor chooses the scene and keeps a
 * weak reference, so the later shadow switches do nothing once the scene is gone. DirectionLight
 * makes the light that the rotation and caster methods act on; before it has run, they do nothing.
 */
#include "avatar/halvine3d/environment_config.h"

#include <tuple>

#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"

namespace glimmora::avatar::halvine3d {

EnvironmentConfig::EnvironmentConfig(const tamrixcore::NodePtr& mainCamera,
                                     std::optional<float> maxShadowDistance)
    : distance_(maxShadowDistance.value_or(kDefaultShadowDistance)) {
  tamrixcore::ScenePtr scene = mainCamera ? mainCamera->GetHostScene() : nullptr;
  // Reached with a null camera or one that lies in no scene. If there is no default scene either,
  // the setup below is skipped.
  if (!scene) scene = render::GetDefaultScene();
  scene_ = scene;
  if (!scene) return;
  scene->GetPipelineSystem().SetMainCamera(mainCamera);
  scene->SetMaxShadowDistance(distance_);
  scene->EnableShadow(true);
}

void EnvironmentConfig::AmbientLight(const maths::vector3& colour) {
  ambient_ = std::make_shared<render::LightNode>(tamrixcore::LT_AMBIENT);
  ambient_->SetColor(colour);
}

void EnvironmentConfig::DirectionLight(const maths::vector3& direction, const maths::vector3& colour) {
  directional_ = std::make_shared<render::LightNode>(tamrixcore::LT_DIRECTIONAL);
  directional_->SetColor(colour);
  directional_->SetLocalDirection(direction);
  directional_->EnableShadowCaster(tamrixcore::OPAQUE_SHADOW);
  std::tie(shadowCamera_, transparentShadowCamera_) = directional_->GetShadowCamera();
  // Read back after the direction is set, so it matches that direction; RotateDirectionLight
  // leaves this stored value unchanged.
  rotation_ = directional_->GetLocalRotation();
  direction_ = direction;
}

// Sets the rotation rather than adding to it, so passing InitialRotation() returns the light to
// its starting direction.
void EnvironmentConfig::RotateDirectionLight(const maths::Quaternion& rotation) {
  if (directional_) directional_->SetLocalRotation(rotation);
}

void EnvironmentConfig::EnableShadow() {
  if (tamrixcore::ScenePtr scene = scene_.lock()) {
    scene->SetShadowQuality(quality_);
    scene->EnableShadow(true);
  }
}

void EnvironmentConfig::DisableShadow() {
  if (tamrixcore::ScenePtr scene = scene_.lock()) scene->EnableShadow(false);
}

void EnvironmentConfig::EnableDirectionShadowCaster(tamrixcore::ShadowType type) {
  if (directional_) directional_->EnableShadowCaster(type);
}

void EnvironmentConfig::DisableDirectionShadowCaster() {
  if (directional_) directional_->DisableShadowCaster();
}

}  // namespace glimmora::avatar::halvine3d
