#include "platform/gpu/uniform_value.h"

namespace glimmora::gpu {

std::string_view UniformKindName(const UniformValue& value) {
  static constexpr std::string_view kNames[] = {"float", "vec2", "vec3", "vec4",
                                                "int",   "mat3", "mat4", "texture"};
  return kNames[value.index()];
}

}  // namespace glimmora::gpu
