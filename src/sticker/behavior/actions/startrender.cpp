#include "sticker/behavior/actions/startrender.h"

namespace glimmora::sticker {
namespace {

namespace state = behdefined::stateType;

// With triggerStop false a start does not interrupt the loops that still run (or loops without end).
bool KeepsPlaying(const TriggerElement& element) {
  if (element.triggerStop != false) return false;
  const bool endless = !element.triggerLoop || *element.triggerLoop == 0;
  return element.curLoop > 0 || endless;
}

}  // namespace

using behaviortree::Status;

Status StartRender::TickOn(behaviortree::Tick& /*tick*/, TriggerElement& element) {
  if (!element.stateChange || KeepsPlaying(element)) return Status::SUCCESS;
  element.stateChange = false;
  if (element.stateType == state::Playing) {
    element.PlayMark = true;
    element.ResetLoopCount();
    RewindReader(element);
  } else if (IsPausedState(element.stateType)) {
    element.PasueMark = true;
    element.ResetLoopFrameCount();
  } else if (element.stateType == state::Invisible) {
    element.InvisibleMark = true;
  }
  return Status::SUCCESS;
}

}  // namespace glimmora::sticker
