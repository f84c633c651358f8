#include "sticker/behavior/triggerfilter.h"

#include "core/value/table.h"

namespace glimmora::sticker::triggerfilter {
namespace {

// The actions of `from` whose codes are not in `other`.
ActionList Missing(const ActionList& from, const ActionList& other) {
  ActionList missing;
  for (const core::Value& action : from)
    if (!IsActionIn(GetActionID(action), other)) missing.push_back(action);
  return missing;
}

}  // namespace

void Initialize() {}

ActionList ActionListOf(const core::Value& actions) {
  ActionList records;
  if (const core::Table* list = actions.tablePointer())
    for (std::int64_t i = 1; i <= list->length(); ++i) records.push_back(list->rawget(i));
  return records;
}

std::int64_t GetActionID(const core::Value& action) {
  const core::Table* record = action.tablePointer();
  if (!record) return 0;
  return record->get("actionid").asInteger().value_or(0);
}

bool IsActionIn(std::int64_t code, const ActionList& actions) {
  for (const core::Value& action : actions)
    if (GetActionID(action) == code) return true;
  return false;
}

void ProcessAction(TriggerElement& element) {
  if (!element.lastAction) {
    element.lastAction = element.action;
    element.disAction.clear();
    return;
  }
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
    element.stateType = behdefined::stateType::Playing;
    element.lastActionId = code;
    element.stateChange = true;
  }
  return true;
}

}  // namespace glimmora::sticker::triggerfilter
