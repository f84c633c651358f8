#pragma once
// A scene's render pipeline and environment settings for shadows. The pipeline knows the main
// camera's node (shadows fit around it), the maximum shadow distance (casters and receivers farther
// from the main camera take no shadow) and the shadow quality (the side of the shadow map); the
// environment switches shadows on and off as a whole. Shadows draw only while the environment has
// them on and a directional light casts them.
#include <memory>

#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

class Node;

class IPipelineSystem {
 public:
  void SetMainCamera(const std::shared_ptr<Node>& node) { mainCamera_ = node; }
  // The node, or null once it is gone.
  std::shared_ptr<Node> GetMainCamera() const { return mainCamera_.lock(); }
  // Zero, negative or NaN: 0 (no shadow).
  void SetMaxShadowDistance(float distance) { maxShadowDistance_ = distance > 0.0f ? distance : 0.0f; }
  float GetMaxShadowDistance() const { return maxShadowDistance_; }
  void SetShadowQuality(ShadowQuality quality) { quality_ = quality; }
  ShadowQuality GetShadowQuality() const { return quality_; }
  // The side in texels of the shadow map of a quality.
  static int ShadowMapSide(ShadowQuality quality) {
    return quality == SQ_LOW ? 512 : quality == SQ_MEDIUM ? 1024 : 2048;
  }

 private:
  std::weak_ptr<Node> mainCamera_;
  float maxShadowDistance_ = 1.0f;
  ShadowQuality quality_ = SQ_HIGH;
};

class IEnvironmentSystem {
 public:
  void EnableShadow(bool on) { shadows_ = on; }
  bool IsShadowEnabled() const { return shadows_; }

 private:
  bool shadows_ = false;
};

}  // namespace glimmora::tamrixcore
