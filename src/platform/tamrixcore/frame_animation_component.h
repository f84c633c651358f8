#pragma once
// FrameAnimationComponent: a list of frame-sequence animation entities (aniEntityArray, counted from
// 1 by scripts, from 0 by Play, Stop and Reset), each with its own play state and the render
// components bound to it.
#include <memory>
#include <vector>

#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/content.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class RenderComponent;

class FrameAnimationEntity : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  AnimationClock& Clock() { return clock_; }
  const AnimationClock& Clock() const { return clock_; }
  AnimationState GetAnimationStatus() const { return clock_.State(); }
  std::int64_t GetCurrentFrameID() const { return clock_.CurrentFrame(); }

  bool autoShowHideRenders = false;
  void BindRenderComponent(const std::shared_ptr<RenderComponent>& render) { renders_.push_back(render); }
  std::size_t GetBindRenderComponentNum() const { return renders_.size(); }
  // The bound render at an index from 0, or null (out of range, or released).
  std::shared_ptr<RenderComponent> GetBindRenderComponent(std::int64_t index) const;

 private:
  AnimationClock clock_;
  std::vector<std::weak_ptr<RenderComponent>> renders_;
};

class FrameAnimationComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit FrameAnimationComponent(const std::shared_ptr<Node>& host) : IComponent(CT_FRAME_PLAYER, host) {}

  std::shared_ptr<FrameAnimationEntity> AddAnimationEntity(std::int64_t frames, double frameRate);
  const std::vector<std::shared_ptr<FrameAnimationEntity>>& Entities() const { return entities_; }
  // The member aniEntityArray: a list of the entities, from 1.
  value::Value aniEntityArray() const;

  // Index from 0; false for one that names no entity.
  bool Play(std::int64_t index);
  bool Stop(std::int64_t index);
  bool Reset(std::int64_t index);
  void Reset();

  void Release() override;

 protected:
  void OnUpdate(double timespan) override;

 private:
  FrameAnimationEntity* At(std::int64_t index) const;
  std::vector<std::shared_ptr<FrameAnimationEntity>> entities_;
};

}  // namespace glimmora::tamrixcore
