/*
 * Limits how many loops a playing element runs, checking before the child gets its tick.
 */
#include "sticker/behavior/decorators/loop.h"

namespace glimmora::sticker {
namespace {

behaviortree::Status EndLoops(TriggerElement& element) {
  element.SetVisible(false);
  element.curLoop = 0;
  // Back at 0, Delay counts afresh and records Begin at the next start.
  element.curTime = 0;
  element.stateType = behdefined::stateType::NULL_STATE;
  return behaviortree::Status::FAILURE;
}

}  // namespace

using behaviortree::Status;

Status Loop::TickOn(behaviortree::Tick& tick, TriggerElement& element) {
  if (element.stateType != behdefined::stateType::Playing) return Status::FAILURE;
  if (!child) return Status::ERROR;
  if (!element.triggerLoop || *element.triggerLoop == 0) return child->_execute(tick);
  const double loops = *element.triggerLoop;
  // With triggerLoop 3 and a next count of 3, 3 - 3 = 0 ends the loops before the child runs.
  if (TriggerReader* reader = element.texturereader())
    if (loops - static_cast<double>(reader->GetNextLoopCount(element.timespan)) <= 0)
      return EndLoops(element);
  // StartRender reads curLoop to tell whether loops still run: 3 wanted and 1 done leaves 2.
  element.curLoop = loops - static_cast<double>(element.GetLoopCount());
  if (element.curLoop <= 0) return EndLoops(element);
  return child->_execute(tick);
}

}  // namespace glimmora::sticker
