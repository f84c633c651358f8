/*
 * Carries out showing, updating and restarting for version-1 warps. An update stores its input on
 * the element first, then lets the concrete warp evaluate it.
 */
#include "sticker/deformation/warp_elements.h"

#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/triggerfilter.h"

namespace glimmora::sticker {

template <class Warp>
void Version1Warp<Warp>::SetShow(bool isshow) {
  if (isshow && isTriggered()) return;
  SetVisible(isshow);
  if (!isshow) ReStart();
}

template <class Warp>
void Version1Warp<Warp>::Update(double frameTime, const HeadState& head) {
  timespan = frameTime;
  action = triggerfilter::ActionListOf(head.action);
  this->CountFrame();
  // Cleared before evaluation, so the list holds just the events of this update; Evaluate runs
  // last because the tree reads the fields set above.
  ResetEvent();
  Evaluate();
}

template <class Warp>
void Version1Warp<Warp>::SetTrigger(const WarpTriggerKeys& keys) {
  triggerType = keys.triggerType;
  triggerLoop =
      keys.triggerLoop ? std::optional<double>(static_cast<double>(*keys.triggerLoop)) : std::nullopt;
  triggerDelay =
      keys.triggerDelay ? std::optional<double>(static_cast<double>(*keys.triggerDelay)) : std::nullopt;
  triggerStop = keys.triggerStop;
}

// The template bodies live here and the header declares these instances extern, so another warp
// type needs its own line.
template class Version1Warp<RadialWarp>;
template class Version1Warp<PatchWarp>;

void bezier::ReStart() {
  RestartTrigger();
  ResetPositionScale();
}

void bezier::Evaluate() {
  this->runtime().Get<cutebehavior>().tick(*this);
}

void transfer::ReStart() {
  RestartTrigger();
  curFrame = 0;
}

}  // namespace glimmora::sticker
