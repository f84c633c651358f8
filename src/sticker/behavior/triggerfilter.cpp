/*
 * Compares an element's action list with the remembered one and moves its trigger state
 * accordingly. onTrigger first has the lists rewritten to differences, then decides from those, so
 * an action that is merely held changes nothing.
 */
#include "sticker/behavior/triggerfilter.h"

namespace glimmora::sticker::triggerfilter {
namespace {

// The actions of `from` whose codes are not in `other`.
ActionList Missing(const ActionList& from, const ActionList& other) {
  ActionList missing;
  for (const auto& action : from)
    if (!IsActionIn(GetActionID(action), other)) missing.push_back(action);
  return missing;
}

}  // namespace

void Initialize() {}

ActionList ActionListOf(const ActionList* actions) {
  return actions ? *actions : ActionList{};
}

std::int64_t GetActionID(const std::shared_ptr<detection::actioninfo>& action) {
  return action ? action->GetActionID() : 0;
}

// A null record has code 0, so looking for 0 finds null entries too.
bool IsActionIn(std::int64_t code, const ActionList& actions) {
  for (const auto& action : actions)
    if (GetActionID(action) == code) return true;
  return false;
}

void ProcessAction(TriggerElement& element) {
  if (!element.lastAction) {
    element.lastAction = element.action;
    element.disAction.clear();
    return;
  }
  // Both differences are taken before the memory is overwritten, and action is replaced last
  // because the memory needs the full list. With 3 and 5 remembered and 5 and 7 present, 7
  // appeared and 3 disappeared.
  ActionList appeared = Missing(element.action, *element.lastAction);
  element.disAction = Missing(*element.lastAction, element.action);
  element.lastAction = element.action;
  element.action = std::move(appeared);
}

bool onTrigger(TriggerElement& element) {
  ProcessAction(element);
  const std::int64_t code = element.triggerType.value_or(behdefined::triggerType::NULL_TRIGGER);
  if (code == behdefined::triggerType::NULL_TRIGGER) {
    element.stateType = behdefined::stateType::Playing;
  } else if (element.triggerStop == true && IsActionIn(code, element.disAction)) {
    element.stateType = behdefined::stateType::NULL_STATE;
    element.stateChange = true;
    element.disAction.clear();
    element.lastAction = ActionList{};
    element.action.clear();
  } else if (IsActionIn(code, element.action)) {
    // When neither branch matches, the state stays as it was, so a playing element plays on.
    element.stateType = behdefined::stateType::Playing;
    element.lastActionId = code;
    element.stateChange = true;
  }
  return true;
}

}  // namespace glimmora::sticker::triggerfilter
