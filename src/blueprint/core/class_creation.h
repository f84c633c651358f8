#pragma once
// The literal and the run-time value of blueprint class types (the entry "BluePrintType").
#include "blueprint/core/rtti_entry.h"
#include "core/value/value.h"

namespace glimmora::blueprint {

// A default that is (or derives from) the blueprint-self marker is answered unchanged; any other
// default gives nothing.
decltype(RttiOperations::literal) ClassLiteral(core::ClassPtr blueprintSelf);
// The blueprint instance that the scene node (metadata) hosts in its blueprint component, when its
// class id is the class type's; nothing for no node, a released node, a node without a blueprint
// instance, or an instance of another class (logged).
core::Value CreateClassValue(const core::Value& type, const core::Value& metadata, const core::Values& more);

}  // namespace glimmora::blueprint
