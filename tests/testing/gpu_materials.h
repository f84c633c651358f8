#pragma once
// Material files that tests write for themselves: one fragment part of their own over the resource
// root's transform and output parts.
#include <string>

namespace glimmora::testing {

struct FragmentMaterial {
  std::string file;        // the files' stem: <file>.shader and <file>.material
  std::string define;      // the define's name, which is also its fragment function's
  std::string shader;      // the shader file's text after "#FRAGMENT\n"
  std::string parameters;  // what PARAMETERS holds, or empty for no PARAMETERS line
};

// Writes the shader and the material into a fresh folder (TempFolder(stem)); answers the
// material's path.
std::string WriteMaterial(const std::string& stem, const FragmentMaterial& material);

// out = TEXTURE_DIFFUSE * MUL + ADD, with MUL 1 1 1 1 and ADD 0 0 0 0 unless set.
std::string WriteScaleAddMaterial(const std::string& stem);
// A material whose fragment shader does not compile (the driver says "syntax error").
std::string WriteBrokenMaterial(const std::string& stem);

}  // namespace glimmora::testing
