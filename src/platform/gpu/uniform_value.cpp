/*
 * Names the type a uniform value holds, as text for messages.
 */
#include "platform/gpu/uniform_value.h"

#include <string_view>

namespace glimmora::gpu {

std::string UniformKindName(const UniformValue& value) {
  // Indexed by the variant's index(), so the order must follow UniformValue's alternatives; vector
  // arrays, the last one, return before the lookup.
  static constexpr std::string_view kNames[] = {"float", "vec2", "vec3", "vec4",
                                                "int",   "mat3", "mat4", "texture"};
  if (const auto* array = std::get_if<VectorArrayPtr>(&value)) {
    if (!*array) return "empty array";
    return "vec" + std::to_string(maths::ComponentsOf(**array)) + " array of " +
           std::to_string(maths::SizeOf(**array));
  }
  return std::string(kNames[value.index()]);
}

}  // namespace glimmora::gpu
