#pragma once
// A value for a material parameter (a shader uniform) or a texture bound to a sampler slot.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/gpu/handles.h"
#include "platform/maths/maths.h"

namespace glimmora::gpu {

using UniformValue = std::variant<float, maths::vector2, maths::vector3, maths::vector4, int, maths::Matrix33,
                                  maths::Matrix44, TextureHandle>;

// Parameters set on one draw, in the order given; a later entry of the same name wins.
using ParameterList = std::vector<std::pair<std::string, UniformValue>>;

std::string_view UniformKindName(const UniformValue& value);

}  // namespace glimmora::gpu
