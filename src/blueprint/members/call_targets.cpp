/*
 * Turns a target value into calls on the blueprints it holds, and calls a named entry on one
 * blueprint.
 */
#include "blueprint/members/call_targets.h"

#include "blueprint/graph/blueprint.h"

namespace glimmora::blueprint {

void ForEachTargetBlueprint(const value::Value& target, const std::function<void(BluePrint&)>& visit) {
  // Tested before the list case, because a blueprint is itself a table and would otherwise be
  // walked as a list.
  if (auto blueprint = std::dynamic_pointer_cast<BluePrint>(target.asTable())) {
    visit(*blueprint);
    return;
  }
  const value::Table* list = target.tablePointer();
  for (std::int64_t i = 1; list && i <= list->length(); ++i)
    if (auto blueprint = std::dynamic_pointer_cast<BluePrint>(list->rawget(i).asTable())) visit(*blueprint);
}

void RaiseCustomEvent(BluePrint& blueprint, const std::string& name, const value::Value& arguments) {
  // Checked before the label is set, so a skipped blueprint is never marked as running the event.
  if (!blueprint.rawget(name).isFunction()) return;
  blueprint.SetCustomEventRunLabel(true, name);
  blueprint.CallEntry(name, arguments);
  blueprint.SetCustomEventRunLabel(false, name);
}

}  // namespace glimmora::blueprint
