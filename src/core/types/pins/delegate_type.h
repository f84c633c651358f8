#pragma once
// EventDelegateType: the type of event delegates. A signature is typed by an unnamed extension whose
// class-level _infoList is the ordered list of argument records (each answers GetRtti() with its type
// record). Two delegate types match when their lists have the same length and each argument type
// isType the other's at the same position. The class-level DEFAULT_DELEGATE_TYPE has no arguments.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

ClassPtr DefineEventDelegateType(const ClassPtr& baseType);

// An unnamed extension of the delegate type with the given argument records (SetArgsInfo).
ClassPtr MakeDelegateType(const ClassPtr& delegateType, const TablePtr& argumentRecords);

}  // namespace glimmora::core::types::pins
