#pragma once
// Compiled GL programs of the GLES device and what their uniforms are (internal to the device).
#include <GLES3/gl3.h>

#include <map>
#include <optional>
#include <string>

#include "platform/gpu/material_source.h"
#include "platform/gpu/uniform_value.h"

namespace glimmora::gpu {

struct UniformInfo {
  GLint location = -1;
  GLenum type = 0;
  GLint size = 1;  // the element count of an array, 1 for a single value
  int unit = -1;   // texture unit of a sampler
};

struct GlProgram {
  GLuint id = 0;
  std::map<std::string, UniformInfo, std::less<>> uniforms;
  // The four-component uniform vectors its uniforms take (a mat3 three, an array one per element
  // row): what the device's uniform budget is counted in.
  int uniform_vectors = 0;
};

// Every OpenGL ES 3.0 device offers a fragment shader at least this many uniform vectors (and a
// vertex shader 256): a program within it links on any device, not only on the one at hand.
inline constexpr int kGuaranteedUniformVectors = 224;

// Compiles and links; on failure answers nothing and `error` holds the stage and the driver's
// message.
std::optional<GlProgram> BuildGlProgram(const ShaderSources& sources, std::string& error);

// Whether a value can be set on the uniform: its kind matches the GL type, and a vector array has the
// element type of the uniform's array and is no longer.
bool Fits(const UniformInfo& info, const UniformValue& value);
const char* GlTypeName(GLenum type);
// The uniform's type as the shader declares it ("vec4", "vec4[30]").
std::string UniformTypeText(const UniformInfo& info);
bool IsSampler(GLenum type);

// Sets a (fitting, non-texture) value on the bound program; the elements of an array that a shorter
// vector array leaves out are set to zero.
void SetUniform(const UniformInfo& info, const UniformValue& value);

}  // namespace glimmora::gpu
