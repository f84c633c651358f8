#pragma once
// facecover3New: the face-cover overlay of version "3.0" packages and of makeup, driven by an
// EffectAgent. State, delay and fading belong to the agent; the overlay plays (animTime >= 0, the
// seconds played since Start) or not (-1), and its reader skips frames by the full frame time at 30
// frames per second. Started with a loop count above 0 it finishes after that many loops of its
// sequence; with 0 or none it plays until hidden (a still image never counts a loop). SetFade writes
// the alpha coefficient (the fade factor, or the makeup strength).
//
// Render order: z position - 2000 (overlays of equal z share a sub-layer). SetRenderOrder takes a
// z position, not an order. Its material is the "3" material of its blend index for pictures that
// are not split. The overlay numbered 1 uploads its manager's mesh in every update, playing or not.
#include "sticker/agent/effect_element.h"
#include "sticker/facecover/facecover.h"

namespace glimmora::sticker {

class facecover3New : public facecover, public EffectElement {
 public:
  facecover3New(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  bool ParseConfig(const value::Value& config, const ParseParameters& para,
                   const value::Value& compress_root) override;
  std::optional<double> GetRenderOrder() const override;
  void SetRenderOrder(std::optional<double> z) override;
  std::string GetMaterialPath(std::int64_t blendModeIndex) const override;
  void SetShowElement(bool show) override { SetShow(show); }

  // The agent's operations.
  void Show(TriggerArgs& args) override;
  void Hide(TriggerArgs& args) override;
  void Start(TriggerArgs& args) override;
  void Stop(TriggerArgs& args) override;
  void SeekToFirst() override;
  void SeekToMiddle() override;
  void SeekToLast() override;
  void SetFade(double factor, const TriggerArgs* args) override;
  bool Finished() override { return !IsAnimPlaying(); }
  void Update(double timeSpan, const HeadState& head) override;
  void SetShow(bool show) override { SetVisible(show); }
  void SetRootNode(render::VirtualNode& node) override;
  void Destroy() override { static_cast<render::VirtualNode&>(*this).Destroy(); }
  void ReleaseResource() override { Destroy(); }

  bool IsAnimPlaying() const { return animTime >= 0; }
  void AnimUpdate(double timespan);

  double animTime = -1;
  double animLoop = 0;
  double alphacof = 1.0;

 protected:
  double SequenceStep() const override { return lastTimespan; }
  bool LutOnSequenceSteps() const override { return false; }
};

}  // namespace glimmora::sticker
