/*
 * Writes a shader file and a material file into one folder, so that a test can load a material
 * through real files. WriteMaterial does the file work; the other two functions hand it fixed
 * shader text, one that computes a colour and one that is invalid GLSL.
 */
#include "testing/gpu_materials.h"

#include <fstream>

#include "testing/gpu_device.h"

namespace glimmora::testing {

std::string WriteMaterial(const std::string& stem, const FragmentMaterial& material) {
  const std::string folder = TempFolder(stem);
  // The unnamed stream closes at the end of this statement. The material includes the shader by
  // its bare file name, so both must lie in the same folder.
  std::ofstream(folder + "/" + material.file + ".shader") << "#FRAGMENT\n" << material.shader;
  std::ofstream out(folder + "/" + material.file + ".material");
  out << "#include \"comm:documents/material/shaders/transform.shader\"\n#include \"" << material.file
      << ".shader\"\n#include \"comm:documents/material/shaders/outputs.shader\"\n#MATERIAL_DEFINE "
      << material.define << "\nVERTEX_SHADER = { \"TransformPosition\" }\nFRAGMENT_SHADER = { \""
      << material.define << "\", \"OutputColor\" }\n";
  if (!material.parameters.empty()) out << "PARAMETERS = { " << material.parameters << " }\n";
  out << "#END_DEFINE\n";
  return folder + "/" + material.file + ".material";
}

std::string WriteScaleAddMaterial(const std::string& stem) {
  return WriteMaterial(
      stem,
      {"scaleadd", "ScaleAdd",
       "uniform sampler2D TEXTURE_DIFFUSE;\nuniform vec4 MUL;\nuniform vec4 ADD;\n"
       "void ScaleAdd() { FRAGMENT_COLOR = texture(TEXTURE_DIFFUSE, VARYING_TEXCOORD0) * MUL + ADD; }\n",
       "MUL = 1 1 1 1, ADD = 0 0 0 0"});
}

std::string WriteBrokenMaterial(const std::string& stem) {
  return WriteMaterial(
      stem, {"broken", "Broken", "void Broken() {\n  FRAGMENT_COLOR = vec4(1.0) +* 2.0;\n}\n", ""});
}

}  // namespace glimmora::testing
