#pragma once
// TouchCacheBehavior: the behaviour on each particle node of a touch-magic item. It moves its node to
// where the user touches (through the item's picking camera, on the plane of the node's depth),
// records the node's path while the user applies the material: one key per advance on the curves
// "POSTION.X" and "POSTION.Y" of the in-memory key-frame set "transform_cache_<n>" of its animation
// component, at the seconds of video time since the start; buffers the particles' drawing over the
// same span, and plays the stroke again when the video comes back into it; and carries the particle
// size, colour, visibility and preview of its node. Its
// particle components are the node's own, then those of its direct children.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/render_buffer_component.h"

namespace glimmora::scenefx {

inline constexpr const char* kTouchCacheBehaviorPath = "scrs:behavior/touch_cache_behavior";
inline constexpr const char* kTransformCachePrefix = "transform_cache";

class TouchCacheBehavior : public core::NativeStartBehavior {
 public:
  // Registered as "TouchCacheBehavior" (base OrvelBehavior).
  static const value::ClassPtr& Class(const value::ClassTable& classes);

  // Sets the behaviour up on its node: the picking camera, the cache name "transform_cache_<index>",
  // an animation component (with a transform), the particle components, a render-buffer component,
  // and plays the particles.
  void Initialize(const tamrixcore::CameraPtr& cameraCom, std::int64_t animCacheIndex);
  void StartCache();
  void StopCache(double curVideoPlayTs);
  void SetStartTs(double startTime) { startTs_ = startTime; }
  void SetTouchPosition(const maths::vector2& posVec2);
  void SetParticleScale(double scale);
  void SetParticleColor(std::int64_t color);
  // Of the last particle component; 1 and 0 without one.
  double GetParticleScale() const;
  std::int64_t GetParticleColor() const;
  void StartPreviewTouchMagic();
  void StopPreviewTouchMagic();
  void SetParticleVisibility(bool show);
  // After its recording, the stroke plays again while the video time (milliseconds) lies inside the
  // recorded span (its ends included): the node follows the recorded path
  // and its particles emit as they did, from a fresh start on entering the span (no line from where
  // the node stood); leaving the span ends the emission. Nothing while recording or before.
  void ReplayAt(double videoTs);
  bool replaying() const { return replaying_; }

  bool cacheing() const { return cacheing_; }
  double currentTs() const { return currentTs_; }
  const std::string& cacheName() const { return cacheName_; }
  const std::shared_ptr<tamrixcore::AnimationComponent>& animationComp() const { return animationComp_; }
  const std::shared_ptr<tamrixcore::RenderBufferComponent>& renderBufferComp() const {
    return renderBufferComp_;
  }
  const std::vector<std::shared_ptr<tamrixcore::ParticleComponent>>& particleCompList() const {
    return particleCompList_;
  }
  const std::optional<maths::vector2>& lastTouchPosition() const { return lastTouchPosition_; }

 protected:
  // While recording: the step adds to the recorded time and the keys are written.
  void _OnUpdate(double deltaTs) override;

 private:
  tamrixcore::NodePtr HostNode() const;
  void MoveTo(const maths::vector2& point);

  tamrixcore::TransformComponent* transformComp_ = nullptr;
  tamrixcore::CameraPtr cameraComp_;
  std::shared_ptr<tamrixcore::AnimationComponent> animationComp_;
  std::shared_ptr<tamrixcore::RenderBufferComponent> renderBufferComp_;
  std::vector<std::shared_ptr<tamrixcore::ParticleComponent>> particleCompList_;
  bool cacheing_ = false;
  bool replaying_ = false;
  double currentTs_ = 0.0;
  std::optional<maths::vector2> lastTouchPosition_;
  std::string cacheName_;
  std::optional<double> startTs_;
};

// Describes the script class of TouchCacheBehavior in the runtime's class table (when its library installs).
void DescribeTouchCacheBehaviorClass(value::ClassTable& classes);

void RegisterTouchCacheBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
