#pragma once
// The warp elements a warp manager makes, one per `deformations` entry: `bezier` (radial) and
// `transfer` (patch move) for version-1 packages, `bezier3New` and `transfer3New` for version "3.0",
// which answer the contract their EffectAgent drives.
//
// Version 1: hidden when made. A warp without a trigger code is shown and hidden with its head
// target (hiding restarts it); one with a code ignores a request to show and still hides (and
// restarts) on a request to hide. Each update counts a frame and renders a shown warp.
//
// Version "3.0": Show and Hide set the visibility (Hide also forgets the loop count); Start asks for
// `loop` updates (absent or 0: no limit); every update renders and counts one towards that, and
// Finished answers whether the count has been reached (never without a limit). Stop, the seeks and
// fades have no effect: a warp has no frames and no opacity.
#include <cstdint>

#include "sticker/agent/effect_element.h"
#include "sticker/deformation/patch_warp.h"
#include "sticker/deformation/radial_warp.h"
#include "sticker/deformation/warp_entry.h"

namespace glimmora::sticker {

// What a version-1 warp manager calls on each of its warps.
class WarpElement {
 public:
  virtual ~WarpElement() = default;
  virtual void SetShow(bool isshow) = 0;
  virtual void Update(double timespan, const HeadState& head) = 0;
  virtual void SetRootNode(render::VirtualNode& node) = 0;
  virtual void Destroy() = 0;
};

template <class Warp>
class Version1Warp : public Warp, public WarpElement {
 public:
  using Warp::Warp;

  bool ParseConfig(const core::Value& entry, const std::string& materialPath) {
    if (!this->ReadEntry(entry, materialPath)) return false;
    trigger = ReadWarpTriggerKeys(entry);
    return true;
  }
  bool isTriggered() const { return trigger.triggerType.value_or(0) != 0; }
  void SetShow(bool isshow) override {
    if (isshow && isTriggered()) return;
    this->SetVisible(isshow);
    if (!isshow) ReStart();
  }
  void Update(double frameTime, const HeadState& /*head*/) override {
    timespan = frameTime;
    ++frames;
    ++curFrame;
    if (this->IsVisible()) this->Render();
  }
  void Play() {
    this->SetVisible(true);
    this->Render();
  }
  void ReStart() {
    curFrame = 0;
    if constexpr (requires(Warp & warp) { warp.ResetPositionScale(); }) this->ResetPositionScale();
  }
  std::int64_t GetLoopCount() const { return curFrame; }
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void Destroy() override { render::VirtualNode::Destroy(); }

  WarpTriggerKeys trigger;
  double timespan = 0;
  std::int64_t frames = 0, curFrame = 0;
};

class bezier : public Version1Warp<RadialWarp> {
 public:
  using Version1Warp::Version1Warp;
};
class transfer : public Version1Warp<PatchWarp> {
 public:
  using Version1Warp::Version1Warp;
};

template <class Warp>
class Version3Warp : public Version1Warp<Warp>, public EffectElement {
 public:
  using Version1Warp<Warp>::Version1Warp;

  void Show(TriggerArgs&) override { this->SetVisible(true); }
  void Hide(TriggerArgs&) override {
    this->SetVisible(false);
    animLoop = currLoop = 0;
  }
  void Start(TriggerArgs& args) override { animLoop = args.loop.value_or(0); }
  void Stop(TriggerArgs&) override {}
  void SeekToFirst() override {}
  void SeekToMiddle() override {}
  void SeekToLast() override {}
  void SetFade(double, const TriggerArgs*) override {}
  bool Finished() override { return animLoop > 0 && currLoop >= animLoop; }
  void Update(double frameTime, const HeadState&) override {
    this->timespan = frameTime;
    ++this->frames;
    ++this->curFrame;
    this->Render();
    if (animLoop > 0 && currLoop < animLoop) ++currLoop;
  }
  void SetShow(bool show) override { this->SetVisible(show); }
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void Destroy() override { render::VirtualNode::Destroy(); }
  void ReleaseResource() override { render::VirtualNode::Destroy(); }

  double animLoop = 0, currLoop = 0;
};

class bezier3New : public Version3Warp<RadialWarp> {
 public:
  using Version3Warp::Version3Warp;
};
class transfer3New : public Version3Warp<PatchWarp> {
 public:
  using Version3Warp::Version3Warp;
};

}  // namespace glimmora::sticker
