#pragma once
// modelnode3New: the 3D model element of the sticker system. It loads a model folder of any version
// (model_plan.h: Newer rules; version 4 reads and records as 3), takes the textures of the package's
// scene description first, and plays its animation with its own loop counting, so that a version
// "3.0" EffectAgent can start it for a number of passes, hold it on a frame and see it finish.
//
// Playback: `animStatus` starts AS_STOP; Play and Start make it AS_PLAYING; an update that ends the
// last of `animLoop` passes makes it AS_DONE (0 passes: endless, the engine loops); Hide stops it.
// The frame count for seeking is the model node's, or for a third-layout skeleton with an animation
// list, the first animation's `framecount` (that node keeps no frame count of its own).
#include "sticker/agent/effect_element.h"
#include "sticker/model3d/model_element.h"

namespace glimmora::sticker::model3d {

class modelnode3New : public ModelElement, public EffectElement {
 public:
  using ModelElement::ModelElement;

  // Without a default material: the simple material of the 3D sticker defaults.
  bool CreateResource(const std::string& folder, const std::optional<std::string>& defmaterial = std::nullopt,
                      tamrixcore::MemoryUsage memoryuseage = tamrixcore::MU_STATIC) override;

  // The numeric-version manager's playback (skinned models only).
  void SetLoop(bool loop) override;
  void Play() override;
  tamrixcore::AnimationState UpdateAnimation(double timespan) override;

  // The agent's operations.
  void Show(TriggerArgs& args) override;
  void Hide(TriggerArgs& args) override;
  void Start(TriggerArgs& args) override;
  void Stop(TriggerArgs&) override {}
  void SeekToFirst() override;
  void SeekToMiddle() override;
  void SeekToLast() override;
  void SetFade(double, const TriggerArgs*) override {}
  bool Finished() override { return animStatus == tamrixcore::AS_DONE; }
  void Update(double timeSpan, const HeadState& head) override;
  void SetShow(bool show) override { ModelNode::SetShow(show); }
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void Destroy() override { ModelNode::Destroy(); }
  void ReleaseResource() override { Destroy(); }

  double FrameCount() const;

  tamrixcore::AnimationState animStatus = tamrixcore::AS_STOP;
  double animLoop = 0;
  double currLoop = 0;

 private:
  std::optional<double> listFrameCount_;
};

}  // namespace glimmora::sticker::model3d
