#pragma once
// sticker2drect3New: the 2D sticker of version "3.0" packages. It keeps the part keys, frames,
// material slots and placement of sticker2drect, but no trigger tree drives it: its manager wraps it
// in an EffectAgent and it answers the agent's element operations. Its reader skips frames when
// updates come late, so the sequence keeps real time at `targetFPS` (30 when absent, capped by the
// reader); a start plays `loop` wraps (0 endless) counted from the start, after which it is idle
// (Finished) and the agent hides it.
//
// Every part placed on a gesture code follows the first detected action of that code; an update
// without an action list keeps the placement (the FingerHeart code hides and restarts). The render
// order is zPosition plus -3000 for backgrounds or -2000; a part without zPosition takes the offset
// alone. It never asks for the portrait segmentation (it has no trigger code), but uses the mask
// when the segmentation has one.
#include "sticker/agent/effect_element.h"
#include "sticker/sticker2d/play3.h"
#include "sticker/sticker2d/sticker2drect.h"

namespace glimmora::sticker {

class sticker2drect3New : public sticker2drect, public EffectElement {
 public:
  sticker2drect3New(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  // As sticker2drect, without the trigger keys; the sticker ends idle.
  bool ParseConfig(const value::Value& config, const StickerParameters& para,
                   const value::Value& compress_root) override;
  std::optional<double> GetRenderOrder() const override;

  void SetShow(bool show) override;
  void SetRootNode(render::VirtualNode& rootNode) override { sticker2drect::SetRootNode(rootNode); }
  void Show(TriggerArgs& args) override;
  void Hide(TriggerArgs& args) override;
  void Start(TriggerArgs& args) override;
  void Stop(TriggerArgs& args) override;
  bool Finished() override { return play_.Finished(); }
  void SeekToFirst() override { play_.SeekToFirst(); }
  void SeekToMiddle() override { play_.SeekToMiddle(); }
  void SeekToLast() override { play_.SeekToLast(); }
  void SetFade(double factor, const TriggerArgs* args) override;
  void Update(double timespan, const HeadState& head) override;
  void Destroy() override { rectnode::Destroy(); }
  void ReleaseResource() override { Destroy(); }

  const sticker2d::Play3& play() const { return play_; }

 protected:
  bool IsVersion3() const override { return true; }
  const char* ProbeFailureText() const override { return "sticker 2d: file count failed or ext not matched"; }
  double FrameRate() const override { return part() ? part()->targetFPS : 30; }
  void PlaceHand() override;

 private:
  // The play step, then the placement with the frame it showed (none while idle).
  void Step(double t);

  sticker2d::Play3 play_;
  bool posed_ = false;  // a head position and rotation have been received
};

}  // namespace glimmora::sticker
