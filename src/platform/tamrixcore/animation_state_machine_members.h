#pragma once
// The animation state machines as scripts and scene bundles see them: the type records of machines,
// states, transitions, conditions and parameters with their members, and the animation component's
// operations on its machines. Stored type names and members: "StateMachine" (States, Transitions,
// DefaultStateId, Parameters), "State" (Name, Motion), "Transition" (SrcId, DstId, Duration,
// Conditions), "Condition" (ParamIndex, ExitTime), "Parameter" (Type, Name, FloatValue, IntValue,
// BoolValue); each with its static id. The component stores its machines as "StateMachines" (none
// stored without a machine).
#include "value/class_table.h"

namespace glimmora::tamrixcore {

void BindStateMachines(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
