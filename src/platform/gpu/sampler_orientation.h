#pragma once
// Pictures sampled upside down. A texture view made turned (IDevice::CreateTextureView) is a picture
// that a pass would have copied upside down into a target; a draw that binds it samples it through a
// variant of the material's program whose texture(NAME, coordinate) calls for that sampler take
// (u, 1 - v), so the picture can be sampled in place of that target. Programs drawn without a turned
// view are the shaders as written. A sampler used any other way (passed to a function, read by texel)
// cannot be turned.
#include <string>
#include <vector>

namespace glimmora::gpu {

// The names of the source's `uniform sampler2D NAME;` declarations.
std::vector<std::string> DeclaredSamplers(const std::string& source);

// The samplers of the shader source that can be turned: declared `uniform sampler2D NAME;` and
// otherwise used only as texture(NAME, coordinate).
std::vector<std::string> TurnableSamplers(const std::string& source);

// The source with the coordinates of these samplers (each turnable) turned.
std::string TurnSamplers(const std::string& source, const std::vector<std::string>& samplers);

}  // namespace glimmora::gpu
