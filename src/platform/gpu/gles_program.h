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
  int unit = -1;  // texture unit of a sampler
};

struct GlProgram {
  GLuint id = 0;
  std::map<std::string, UniformInfo, std::less<>> uniforms;
};

// Compiles and links; on failure answers nothing and `error` holds the stage and the driver's
// message.
std::optional<GlProgram> BuildGlProgram(const ShaderSources& sources, std::string& error);

// Whether a value can be set on a uniform of the given GL type.
bool Fits(GLenum type, const UniformValue& value);
const char* GlTypeName(GLenum type);
bool IsSampler(GLenum type);

// Sets a (fitting, non-texture) value on the bound program.
void SetUniform(const UniformInfo& info, const UniformValue& value);

}  // namespace glimmora::gpu
