#pragma once
// The parameter file of the five-coefficient face lift ("docs:facelift/params_dovra.json"): the
// nose and mouth modules' keys. The driver reads none of them itself.
#include <string_view>

#include "core/core_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

inline constexpr std::string_view kNewFaceLiftParams = "docs:facelift/params_dovra.json";

// The file's object, with a lone-number `LipParam` v turned into the list {0, v, v, 1, 1}. A file
// that cannot be read (the loader logs it) or is no object gives an empty table, logged as well, so
// that each module finds its keys missing and stays off.
value::Value LoadNewFaceLiftParams(core::OrvelJson& json, std::string_view path = kNewFaceLiftParams);

}  // namespace glimmora::facelift
