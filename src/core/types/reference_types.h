#pragma once
// Reference descriptors: ReferenceType (registered as "ReferenceReflector") and ReferenceArrayType
// (registered as "ReferenceArray"). Both hold reference_type, the type record of the referenced
// objects (a native type record or a script class), answer isMemberTypeReference with true and test
// types through the referenced type. The bundle writer stores such members as the static id of the
// referenced object.
#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types {

struct ScriptTypeCatalogue;

// ReferenceType and ReferenceArrayType, over the catalogue's BaseType.
void DefineReferenceTypes(ScriptTypeCatalogue& catalogue);

}  // namespace glimmora::core::types
