#pragma once
// triggerfilter (module glimmora.behavior.triggerfilter): the edge filter of the version-1 trigger
// logic. Once per tick it turns the change of an element's action list since the previous tick into
// the actions that appeared (left in `action`) and those that disappeared (`disAction`), and starts
// or stops the element by its trigger code.
//
// onTrigger (element) -> true:
//   1. ProcessAction: without a memory (the first tick after a restart) every present action counts
//      as appeared; otherwise appeared and disappeared are compared by code with the previous list.
//   2. No trigger code (absent or 0): the state is Playing.
//   3. Otherwise, triggerStop true and the code among the disappeared: state NULL, stateChange set,
//      and the three lists emptied (so an action still present counts as appeared next time).
//   4. Otherwise, the code among the appeared: state Playing, lastActionId the code, stateChange set.
#include <cstdint>

#include "sticker/behavior/trigger_element.h"

namespace glimmora::sticker::triggerfilter {

void Initialize();
bool onTrigger(TriggerElement& element);
void ProcessAction(TriggerElement& element);
// Whether an action of the list has the code.
bool IsActionIn(std::int64_t code, const ActionList& actions);
// The person's actions of an update (absent: none).
ActionList ActionListOf(const ActionList* actions);
// The trigger code of an action record, or 0 for none.
std::int64_t GetActionID(const std::shared_ptr<detection::actioninfo>& action);

}  // namespace glimmora::sticker::triggerfilter
