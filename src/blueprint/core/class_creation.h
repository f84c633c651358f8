#pragma once
// The literal and the run-time value of blueprint class types (the entry "BluePrintType").
#include "blueprint/core/rtti_entry.h"
#include "value/value.h"

namespace glimmora::blueprint {

// A default that is (or derives from) the blueprint-self marker is answered unchanged; any other
// default gives nothing.
decltype(RttiOperations::literal) ClassLiteral(value::ClassPtr blueprintSelf);
// The blueprint instance that the scene node (metadata) hosts in its blueprint component, when its
// class id is the class type's; nothing for no node, a released node, a node without a blueprint
// instance, or an instance of another class (logged).
value::Value CreateClassValue(const value::Value& type, const value::Value& metadata,
                              const value::Values& more);

}  // namespace glimmora::blueprint
