/*
 * Provides the choice type for user events, filling its choices from the engine's current event
 * list through a callback given to EditorComboType.
 */
#include "blueprint_nodes/event/user/user_event_type.h"

#include "blueprint_nodes/editor_combo_type.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kName = "UserEventComboType";

// Values and names grow in step, so entry i of one belongs to entry i of the other. Events "a" and
// "b" become 1 "a" and 2 "b"; 0 belongs to no event.
void FillChoices(runtime::Runtime& rt, const value::ClassPtr& type) {
  value::Values values, names;
  std::int64_t position = 0;
  for (const std::string& name :
       tamrixcore::BlueprintComponent::GetUserEvents(rt.Get<tamrixcore::Engine>())) {
    values.push_back(value::Int(++position));
    names.push_back(value::Value(name));
  }
  core::types::SetComboData(type, values, names);
}

}  // namespace

value::ClassPtr UserEventComboType(runtime::Runtime& rt) {
  return EditorComboType(rt, kName, [&rt](const value::ClassPtr& type) { FillChoices(rt, type); });
}

}  // namespace glimmora::blueprint
