#pragma once
// What holds for every node that drives an engine object: an engine class's type record (RTTI())
// serves as a pin type, and a value passes such a pin when it is a live handle of that class or of a
// class deriving from it; a component names itself by its content path, the text under which its
// event hook pushes, which the event nodes register on.
#include <optional>
#include <string>

#include "value/value.h"

namespace glimmora::blueprint {

// False for absent values, released handles and handles of unrelated classes.
bool PassesEnginePin(const value::Value& value, const value::Value& pinType);

// GetContentPath of a live component; none for anything else (a released one included). The
// templates' ContentPathOf answers the empty text instead.
std::optional<std::string> LiveContentPath(const value::Value& component);

}  // namespace glimmora::blueprint
