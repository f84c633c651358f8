#pragma once
// Vectors as the avatar's scripts and event payloads hand them: a vector3 value, or a list of (at
// least) three numbers {x, y, z}.
#include <optional>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

// None for anything else, or for an entry that is not a finite number.
std::optional<maths::vector3> Vector3Of(const value::Value& v);

}  // namespace glimmora::avatar::halvine3d
