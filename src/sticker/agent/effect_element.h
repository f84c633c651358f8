#pragma once
// EffectElement: the contract every element of a version "3.0" package answers to its EffectAgent
// (2D stickers, warps, 3D models, face overlays, particle groups and sounds). An element with nothing
// to do for an operation answers it without effect.
//
// What the agent relies on, per operation:
// - Show: the element is visible. With a fade, SetFade(0, args) came just before.
// - Hide: the element is invisible and its playback is over.
// - Start: playback runs for args.loop plays (absent on the agent's own triggers; each element says
//   how it reads that); args.isResuming tells it to continue from where it stopped.
// - Stop: playback halts (the agent's updates pass a time step of 0 from now on); args.isPausing
//   tells it to keep what it needs to resume, args.seekToFirstOnResume to resume from the first frame.
// - SeekToFirst/Middle/Last: the position jumps to the first frame, half the length or the last frame.
// - SetFade: opacity (or volume) follows the factor, 0 to 1. The agent's Show and Hide call it with
//   the trigger's arguments; the agent's update with none (a sound uses initialFading and deltaFading
//   of the first call).
// - Finished: true once the element has played out; asked after each update while started.
// - Update: follow the head and advance playback by the time step only.
// - SetShow: show or hide without touching playback.
// - SetRootNode: attach to the head's node. Destroy / ReleaseResource: free what the element holds.
#include <memory>
#include <optional>

#include "detection/records/face_info.h"
#include "detection_sources/base_video_detect.h"
#include "maths/maths.h"
#include "render/render_fwd.h"
#include "sticker/agent/trigger_args.h"

namespace glimmora::sticker {

// What a head target hands its elements each frame besides the time step: the person's face record
// (or the stand-by face), the head pose (the far position and the identity rotation for a head
// without a face; none for the shared container without a face) and the person's action list (null
// when the person has none; valid for the call only). The records are passed through untouched.
struct HeadState {
  std::shared_ptr<detection::faceinfo> face;
  std::optional<maths::vector3> position;
  std::optional<maths::Quaternion> rotation;
  const detection_sources::ActionList* action = nullptr;
};

class EffectElement {
 public:
  virtual ~EffectElement() = default;

  virtual void Show(TriggerArgs& args) = 0;
  virtual void Hide(TriggerArgs& args) = 0;
  virtual void Start(TriggerArgs& args) = 0;
  virtual void Stop(TriggerArgs& args) = 0;
  virtual void SeekToFirst() = 0;
  virtual void SeekToMiddle() = 0;
  virtual void SeekToLast() = 0;
  // args is null when the agent's update changes the factor.
  virtual void SetFade(double factor, const TriggerArgs* args) = 0;
  virtual bool Finished() = 0;
  virtual void Update(double timeSpan, const HeadState& head) = 0;
  virtual void SetShow(bool show) = 0;
  virtual void SetRootNode(render::VirtualNode& node) = 0;
  virtual void Destroy() = 0;
  virtual void ReleaseResource() = 0;
};

}  // namespace glimmora::sticker
