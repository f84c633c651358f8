#pragma once
// Pin types that mark a kind of pin without data of their own: the wildcard AnyType, NoneType ("no
// type", text form "None"), NotNullType (registered "NotNuLLType": a default value meaning the pin
// must be connected), ExecPinType, the component-content references, the detection-data types and
// the entity descriptors through which the blueprint runtime reflects textures and materials.
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

// The catalogue's marker types, over its BaseType.
void DefineMarkerTypes(ScriptTypeCatalogue& catalogue);

}  // namespace glimmora::core::types::pins
