#pragma once
// particle3New: the particle sticker of version "3.0" packages, driven by transitions through the
// EffectAgent its head target wraps it in (named by the entry). It reads no `showupTrigger`.
//
// Visibility: the nodes are visible exactly when the agent wants the sticker seen (`selfVisible`:
// Show, Hide, SetShow) and, for a gesture placement (`positionType` one of the hand-gesture codes),
// the gesture is in the frame's action list (`postureDisplaying`); the rule runs on each of those calls
// and on every update of a gesture sticker. After the parse the nodes stay hidden until it first runs.
//
// Update (the agent passes the frame time while it plays and 0 while it is stopped, paused or on a
// still frame): a gesture sticker moves its nodes to the gesture's centre when seen and applies the
// rule; then every node is advanced by the time given, also while hidden, so a stopped agent shows
// its particles frozen. The sticker always hangs under the head node ("HAND" gets no hand following,
// only the node's local z of -0.3). It never plays out: Finished is always false.
#include "sticker/agent/effect_element.h"
#include "sticker/particle/particle.h"

namespace glimmora::sticker {

class particle3New : public particle, public EffectElement {
 public:
  particle3New(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  bool ParseConfig(const value::Value& config, ParseParameters& para) override;
  void SetRootNode(render::VirtualNode& node) override;
  void SetShow(bool show) override;
  void Update(double timespan, const HeadState& head) override;
  void ReleaseResource() override { particle::ReleaseResource(); }
  // Matches `positionType` instead of `triggerType`.
  std::optional<maths::vector2> GetActionCenter(const ActionList& actions) const override;
  EffectElement* AsEffectElement() override { return this; }

  void Show(TriggerArgs& args) override;
  void Hide(TriggerArgs& args) override;
  void Start(TriggerArgs& /*args*/) override {}
  void Stop(TriggerArgs& args) override;
  void SeekToFirst() override {}
  void SeekToMiddle() override {}
  void SeekToLast() override {}
  void SetFade(double /*factor*/, const TriggerArgs* /*args*/) override {}
  bool Finished() override { return false; }
  void Destroy() override { particle::ReleaseResource(); }

  void ApplyVisibility();

  bool selfVisible = true;
  bool postureDisplaying = true;
  bool withHandAction = false;

 protected:
  void TakeEntry(const value::Value& config) override;
};

// The hand-gesture code of a placement, when it is one of the gesture codes.
std::optional<std::int64_t> GesturePlacement(const value::Value& positionType);

}  // namespace glimmora::sticker
