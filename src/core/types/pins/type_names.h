#pragma once
// Names of pin types as the blueprint runtime shows and stores them.
#include <string>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core::types::pins {

// GetDisplayName of the type when it answers a text, else its type name.
std::string DisplayName(const Value& type);
// The blueprint registry name of a type: the class id for a blueprint class type, else its type name.
std::string GetRealTypeName(const Value& type);

}  // namespace glimmora::core::types::pins
