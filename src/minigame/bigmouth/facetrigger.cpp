/*
 * Stores each frame's input in the fields the shared trigger tree works on, then lets the tree
 * tick the element. Hiding always goes through the virtual ReStart, so a derived class can clear
 * its own state with the counters.
 */
#include "minigame/bigmouth/facetrigger.h"

#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"

namespace glimmora::minigame::bigmouth {

facetrigger::facetrigger(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : maincamera(std::move(camera)), runtime_(runtime) {}

void facetrigger::SetTrigger(const TriggerRecord& config) {
  triggerType = config.triggerType;
  triggerLoop = config.triggerLoop;
  triggerDelay = config.triggerDelay;
  triggerStop = config.triggerStop;
}

void facetrigger::SetShow(bool isshow) {
  // Unset fields count as 0. With a delay of 2, SetShow(true) changes nothing here, while
  // SetShow(false) still hides and restarts.
  const bool selfPlaying = triggerType.value_or(0) == 0 && triggerDelay.value_or(0) == 0;
  if (selfPlaying && isshow) {
    render::RenderNode::SetShow(true);
    return;
  }
  if (isshow) return;  // showing is the trigger tree's
  render::RenderNode::SetShow(false);
  ReStart();
}

void facetrigger::ReStart() {
  curTime = 0;
  initMark = 0;
  curLoop = 0;
  stateType = sticker::behdefined::stateType::NULL_STATE;
  disAction.clear();
  lastAction.reset();
  action.clear();
  needupd = false;
  curLen = 0;
  frames = 0;
  curFrame = 0;
}

void facetrigger::Update(double span, const sticker::HeadState& head) {
  timespan = span;
  // The list is copied, so the element does not depend on the caller's list after the call; a null
  // pointer gives an empty one.
  action = head.action ? *head.action : sticker::ActionList{};
  face = head.face;
  ++frames;
  ++curFrame;
  // Comes last, so the tree sees this frame's time, actions, face and counts.
  runtime_.Get<sticker::cutebehavior>().tick(*this);
}

void facetrigger::Play() {
  SetVisible(true);
  Render();
}

bool facetrigger::ParseConfig(const value::Value&, sticker::ParseParameters&) {
  return true;
}

}  // namespace glimmora::minigame::bigmouth
