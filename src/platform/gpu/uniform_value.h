#pragma once
// A value for a material parameter (a shader uniform) or a texture bound to a sampler slot. A uniform
// array (a vec2, vec3 or vec4 array of the shader) takes a vector array of its element type that is
// no longer than the shader's array; the elements it does not cover are set to zero.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "maths/maths.h"
#include "maths/vector_arrays.h"
#include "platform/gpu/handles.h"

namespace glimmora::gpu {

// A vector array shared with whoever made it (the engine's values hold the same box).
using VectorArrayPtr = std::shared_ptr<const maths::AnyVectorArray>;

using UniformValue = std::variant<float, maths::vector2, maths::vector3, maths::vector4, int, maths::Matrix33,
                                  maths::Matrix44, TextureHandle, VectorArrayPtr>;

// Parameters set on one draw, in the order given; a later entry of the same name wins.
using ParameterList = std::vector<std::pair<std::string, UniformValue>>;

// "float", "vec2", ... "texture"; a vector array as "vec4 array of 30".
std::string UniformKindName(const UniformValue& value);

}  // namespace glimmora::gpu
