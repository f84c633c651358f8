#pragma once
// BlueprintType (registered "BluePrintType"): the type of blueprint classes. A blueprint class is
// typed by unnamed extensions of it holding _ClassId (a text beginning with the blueprint signature),
// _ClassName (the display name) and _isSceneClass. Two such types with the same class id are the same
// type; every one derives from BlueprintType itself under isTypeOrDriverType. Objects of these types
// are never made: construction raises "BlueprintType:new() never called !".
//
// The class-level INVALID_BLUEPRINT_TYPE is the type of a deleted class, whose id and name are both
// the signature followed by "0" (also held as INVALID_CLASS_ID and INVALID_CLASS_NAME).
#include <string_view>

#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core::types::pins {

ClassPtr DefineBlueprintType(const ClassPtr& baseType);

// The leak-debug logs of blueprint class types; starts as the vocabulary's LEAK_DEBUG.
void SetBlueprintLeakDebug(bool on);
bool BlueprintLeakDebug();

// A blueprint class type: an unnamed extension given its class id and display name (InitClassInfo).
ClassPtr MakeBlueprintClassType(const ClassPtr& blueprintType, std::string_view classId,
                                std::string_view className);

}  // namespace glimmora::core::types::pins
