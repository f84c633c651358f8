#pragma once
// UserEventComboType ("UserEventComboType"): the choice type of the user-event node's event input.
// In the editor its choices are the effect's user events (BlueprintComponent::GetUserEvents): the
// value of a choice is the event's position in that list, from 1, its label the event's name.
// Outside the editor it has no choices and a stored value passes unchanged.
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::blueprint {

// The type, registered once per runtime's type registry (a later call answers the registered one and,
// in the editor, fills its choices again).
value::ClassPtr UserEventComboType(runtime::Runtime& rt);

}  // namespace glimmora::blueprint
