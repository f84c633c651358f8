#pragma once
// Builds the GLSL ES 3.00 sources of a material define from its included shader files.
//
// A shader file holds GLSL in sections: "#COMMON" (both stages), "#VERTEX" and "#FRAGMENT", each
// running to the next section line; text before the first section line is common. The device's
// prelude comes first: "#version 300 es", precision, the vertex inputs ATTRIBUTE_POSITION (vec3),
// ATTRIBUTE_TEXCOORD0 (vec2), ATTRIBUTE_COLOR0 (vec4), ATTRIBUTE_NORMAL (vec3), ATTRIBUTE_TEXCOORD2
// (vec2, the mesh's second texture coordinate, (0, 0) for meshes without one), the uniforms
// MATRIX_MVP and MATRIX_WORLD (the draw's model-to-world matrix), the varyings
// VARYING_TEXCOORD0 and VARYING_COLOR0, the fragment outputs OUTPUT_COLOR0 and
// OUTPUT_COLOR1 (colour attachments 0 and 1), and the fragment global
// FRAGMENT_COLOR through which fragment parts hand the colour on. Then the sections of the includes
// in order, then a main() that calls the stage's parts in order (the fragment's main first sets
// OUTPUT_COLOR1 to transparent black).
#include <optional>
#include <string>

#include "platform/gpu/device_services.h"
#include "platform/gpu/path_resolver.h"
#include "platform/material_text/material_definition.h"

namespace glimmora::gpu {

struct ShaderSources {
  std::string vertex;
  std::string fragment;
};

inline constexpr int kAttributePosition = 0;
inline constexpr int kAttributeTexcoord0 = 1;
inline constexpr int kAttributeColor0 = 2;
inline constexpr int kAttributeNormal = 3;
inline constexpr int kAttributeTexcoord2 = 4;
inline constexpr int kAttributeTexcoord1 = 5;

// Includes are read through the services' file service. Logs (with `source`) to the services' log and
// answers nothing when an include cannot be resolved or read, or a stage has no parts.
std::optional<ShaderSources> AssembleShaderSources(const material_text::MaterialDefinition& definition,
                                                   const material_text::MaterialDefine& define,
                                                   const PathResolver& resolver, std::string_view source,
                                                   const DeviceServices& services);

}  // namespace glimmora::gpu
