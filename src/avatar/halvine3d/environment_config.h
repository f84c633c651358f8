#pragma once
// EnvironmentConfig: the avatar's lights and shadow. Made with the main camera and the maximum
// shadow distance (1.0 when none is given), it tells the render pipeline of the camera's scene the
// camera's node and the distance and switches the environment's shadows on; then it makes an ambient
// light and one directional light that casts opaque shadows, whose shadow cameras it keeps. The
// shadow quality (SQ_HIGH at first) set with SetShadowQuality takes effect on the next EnableShadow.
// The lights live in the scene until it is released; the object keeps them.
#include <memory>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"

namespace glimmora::avatar::halvine3d {

class EnvironmentConfig {
 public:
  static constexpr float kDefaultShadowDistance = 1.0f;

  // The main camera's native node (null: the default scene's pipeline, without a main camera).
  EnvironmentConfig(const tamrixcore::NodePtr& mainCamera, std::optional<float> maxShadowDistance);
  EnvironmentConfig(const std::shared_ptr<render::CameraNode>& mainCamera,
                    std::optional<float> maxShadowDistance)
      : EnvironmentConfig(mainCamera ? mainCamera->node : nullptr, maxShadowDistance) {}

  // Each call makes a new light; the object keeps the newest.
  void AmbientLight(const maths::vector3& colour);
  void DirectionLight(const maths::vector3& direction, const maths::vector3& colour);
  void RotateDirectionLight(const maths::Quaternion& rotation);
  void SetShadowQuality(tamrixcore::ShadowQuality quality) { quality_ = quality; }
  void EnableShadow();
  void DisableShadow();
  void EnableDirectionShadowCaster(tamrixcore::ShadowType type);
  void DisableDirectionShadowCaster();

  const std::shared_ptr<render::LightNode>& Ambient() const { return ambient_; }
  const std::shared_ptr<render::LightNode>& Directional() const { return directional_; }
  const std::shared_ptr<render::CameraNode>& ShadowCamera() const { return shadowCamera_; }
  const std::shared_ptr<render::CameraNode>& TransparentShadowCamera() const {
    return transparentShadowCamera_;
  }
  // The directional light's rotation and direction when it was made.
  const maths::Quaternion& InitialRotation() const { return rotation_; }
  const maths::vector3& InitialDirection() const { return direction_; }
  tamrixcore::ShadowQuality StoredShadowQuality() const { return quality_; }
  float MaxShadowDistance() const { return distance_; }
  // The scene whose pipeline and environment it sets (null once gone).
  std::shared_ptr<tamrixcore::Scene> Scene() const { return scene_.lock(); }

 private:
  std::weak_ptr<tamrixcore::Scene> scene_;
  float distance_ = kDefaultShadowDistance;
  std::shared_ptr<render::LightNode> ambient_, directional_;
  std::shared_ptr<render::CameraNode> shadowCamera_, transparentShadowCamera_;
  maths::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector3 direction_{0.0f};
  tamrixcore::ShadowQuality quality_ = tamrixcore::SQ_HIGH;
};

}  // namespace glimmora::avatar::halvine3d
