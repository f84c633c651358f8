#pragma once
// facetrigger: a render node that takes part in the sticker system's version-1 trigger scheme as an
// element of a person target. It keeps the trigger fields and counters the shared trigger tree
// (cutebehavior) reads and writes, and has the tree tick it at every update; a playing element gets
// Play, which shows the node and runs Render (the drawing step of the classes below it).
//
// Make it with std::make_shared: the trigger tree takes it as its target.
#include <cstdint>
#include <memory>

#include "detection/records/face_info.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/behavior/trigger_element.h"
#include "sticker/headtarget/sticker_element.h"

namespace glimmora::minigame::bigmouth {

// The trigger record an element takes: its trigger type, loop count, delay and stop flag.
struct TriggerRecord {
  std::int64_t triggerType = 0;
  double triggerLoop = 0;
  double triggerDelay = 0;
  bool triggerStop = true;
};

class facetrigger : public render::RenderNode,
                    public sticker::TriggerElement,
                    public sticker::StickerElement {
 public:
  // Works with the runtime given: its trigger tree, engine and render queue.
  facetrigger(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  void SetTrigger(const TriggerRecord& config);
  // With trigger type and delay 0: shows or hides the node, hiding restarts; otherwise only hiding
  // passes (hide and restart), showing is the trigger tree's.
  void SetShow(bool isshow) override;
  virtual void ReStart();
  // Keeps the frame time, the actions and the face, counts the frame, then has the tree tick it.
  void Update(double timespan, const sticker::HeadState& head) override;

  std::int64_t GetLoopFrameCount() override { return curFrame; }
  std::int64_t GetLoopCount() override { return curFrame; }
  void ResetLoopFrameCount() override { curFrame = 0; }
  void ResetLoopCount() override { curFrame = 0; }
  void SetVisible(bool vis) override { render::RenderNode::SetShow(vis); }
  void Play() override;
  virtual void Render() {}

  // The person target's element contract.
  bool ParseConfig(const value::Value& config, sticker::ParseParameters& parameters) override;
  void SetRootNode(render::VirtualNode& node) override { node.AttachNode(*this); }
  void ReleaseResource() override { Destroy(); }

  std::shared_ptr<render::CameraNode> maincamera;
  double initMark = 0;
  bool needupd = false;
  double curLen = 0;
  std::int64_t frames = 0;
  std::int64_t curFrame = 0;
  std::shared_ptr<detection::faceinfo> face;

 protected:
  runtime::Runtime& runtime_;  // the one it was made in: its trigger tree, engine and render queue
};

}  // namespace glimmora::minigame::bigmouth
