#pragma once
// The warp elements a warp manager makes, one per `deformations` entry: `bezier` (radial) and
// `transfer` (patch move) for version-1 packages, `bezier3New` and `transfer3New` for version "3.0",
// which answer the contract their EffectAgent drives.
//
// Version 1: hidden when made. A warp without a trigger code is shown and hidden with its head
// target (hiding restarts it); one with a code ignores a request to show and still hides (and
// restarts) on a request to hide. Each update takes the frame time and the person's actions and
// counts a frame; a radial warp then has the shared trigger tree ticked on itself (the tree shows
// and renders it through Play, for `displayFrames` frames when the entry gives them), while a patch
// move, which runs no trigger logic, renders.
//
// Version "3.0": Show and Hide set the visibility (Hide also forgets the loop count); Start asks for
// `loop` updates (absent or 0: no limit); every update renders and counts one towards that, and
// Finished answers whether the count has been reached (never without a limit). Stop, the seeks and
// fades have no effect: a warp has no frames and no opacity. The trigger keys are read and unused.
//
// Warps are made with std::make_shared: the trigger tree is ticked on a shared element.
#include <cstdint>

#include "sticker/agent/effect_element.h"
#include "sticker/behavior/trigger_element.h"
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

// What both versions share: reading the entry and counting updates.
template <class Warp>
class EntryWarp : public Warp {
 public:
  using Warp::Warp;

  // Reads the circle with the material, then the trigger keys; false (logged) for a malformed entry.
  bool ParseConfig(const value::Value& entry, const std::string& materialPath) {
    if (!this->ReadEntry(entry, materialPath)) return false;
    SetTrigger(ReadWarpTriggerKeys(entry));
    return true;
  }

  std::int64_t frames = 0, curFrame = 0;

 protected:
  virtual void SetTrigger(const WarpTriggerKeys& keys) = 0;
  void CountFrame() {
    ++frames;
    ++curFrame;
  }
};

template <class Warp>
class Version1Warp : public EntryWarp<Warp>, public WarpElement, public TriggerElement {
 public:
  using EntryWarp<Warp>::EntryWarp;

  bool isTriggered() const { return triggerType.value_or(0) != 0; }
  void SetShow(bool isshow) override;
  void Update(double frameTime, const HeadState& head) override;
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void Destroy() override { render::VirtualNode::Destroy(); }
  // Back to the start of the trigger logic, as hiding leaves the warp.
  virtual void ReStart() = 0;

  // The trigger logic's operations.
  void SetVisible(bool visible) override { Warp::SetVisible(visible); }
  void Play() override {
    SetVisible(true);
    this->Render();
  }
  std::int64_t GetLoopCount() override { return this->curFrame; }
  void ResetLoopCount() override { this->curFrame = 0; }
  std::int64_t GetLoopFrameCount() override { return this->curFrame; }
  void ResetLoopFrameCount() override { this->curFrame = 0; }

 protected:
  void SetTrigger(const WarpTriggerKeys& keys) override;
  // What an update does once the frame is counted.
  virtual void Evaluate() = 0;
};

class bezier : public Version1Warp<RadialWarp> {
 public:
  using Version1Warp::Version1Warp;
  // The trigger state, the remembered actions and the position scale back to their start.
  void ReStart() override;

 protected:
  // Has the shared trigger tree ticked on the warp.
  void Evaluate() override;
};

class transfer : public Version1Warp<PatchWarp> {
 public:
  using Version1Warp::Version1Warp;
  // The trigger state, the frame count and the remembered actions back to their start.
  void ReStart() override;

 protected:
  void Evaluate() override { Render(); }
};

template <class Warp>
class Version3Warp : public EntryWarp<Warp>, public EffectElement {
 public:
  using EntryWarp<Warp>::EntryWarp;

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
    timespan = frameTime;
    this->CountFrame();
    this->Render();
    if (animLoop > 0 && currLoop < animLoop) ++currLoop;
  }
  void SetShow(bool show) override { this->SetVisible(show); }
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void Destroy() override { render::VirtualNode::Destroy(); }
  void ReleaseResource() override { render::VirtualNode::Destroy(); }

  WarpTriggerKeys trigger;
  double timespan = 0;
  double animLoop = 0, currLoop = 0;

 protected:
  void SetTrigger(const WarpTriggerKeys& keys) override { trigger = keys; }
};

class bezier3New : public Version3Warp<RadialWarp> {
 public:
  using Version3Warp::Version3Warp;
};
class transfer3New : public Version3Warp<PatchWarp> {
 public:
  using Version3Warp::Version3Warp;
};

extern template class Version1Warp<RadialWarp>;
extern template class Version1Warp<PatchWarp>;

}  // namespace glimmora::sticker
