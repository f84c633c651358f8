/*
 * Puts an element's trigger logic back to its start, leaving stateChange, lastActionId and pending
 * events untouched.
 */
#include "sticker/behavior/trigger_element.h"

namespace glimmora::sticker {

void TriggerElement::RestartTrigger() {
  stateType = behdefined::stateType::NULL_STATE;
  curTime = 0;
  curLoop = 0;
  curLoopFrame = 0;
  action.clear();
  lastAction.reset();
  disAction.clear();
}

}  // namespace glimmora::sticker
