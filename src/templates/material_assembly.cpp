/*
 * Composes material text in two stages, so that one head can serve many materials. MaterialHead
 * writes the fixed part with two blanks, and AssembleMaterial fills them by position and appends
 * the rest. The two tables turn names into the alpha mode and shader section, and
 * AssembleMaskMaterial turns a failed lookup of either into no material.
 */
#include "templates/material_assembly.h"

namespace glimmora::templates {
namespace {

// No program gives an empty list, "{ }", not a list holding an empty name.
std::string Programs(std::string_view program) {
  return program.empty() ? std::string("{ }") : "{ \"" + std::string(program) + "\" }";
}

}  // namespace

std::string MaterialHead(std::string_view shaderFile, std::string_view materialName) {
  return MaterialHead(std::span<const std::string_view>(&shaderFile, 1), materialName);
}

std::string MaterialHead(std::span<const std::string_view> shaderFiles, std::string_view materialName) {
  const std::string name(materialName);
  std::string includes;
  for (std::string_view file : shaderFiles) includes += "#include \"" + std::string(file) + "\"\n";
  // The queue line must stay ahead of the alpha line, because the blanks are told apart by order
  // alone. File and material names must not contain "%s" either, as it would be filled first.
  return includes + "#LIGHTING_AMBIENT_FORWARD_SINGLE " + name + "\n" +
         "#LIGHTING_DIRECTION_FORWARD_SINGLE " + name + "\n" + "#LIGHTING_POINT_FORWARD_SINGLE " + name +
         "\n" + "#LIGHTING_SPOT_FORWARD_SINGLE " + name + "\n" + "#MATERIAL_DEFINE " + name + "\n" +
         "RENDER_QUEUE = " + std::string(kMaterialBlank) + "\n" + "COLOR_MASK = COLOR_RGBA\n" +
         "ALPAH_MODE = " + std::string(kMaterialBlank) + "\n" +
         "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n" +
         "STENCIL_MODE = { STENCIL_OFF }\n";
}

std::string AssembleMaterial(std::string_view head, std::string_view queue, std::string_view alphaMode,
                             std::string_view section, std::string_view end) {
  std::string text(head);
  std::size_t at = 0;
  for (std::string_view fill : {queue, alphaMode}) {
    at = text.find(kMaterialBlank, at);
    // A head with fewer blanks drops the fills left over; the section and end are still appended.
    if (at == std::string::npos) break;
    text.replace(at, kMaterialBlank.size(), fill);
    // The search resumes behind the inserted text. In "Q = %s A = %s", "OPAQUE" goes in at 4, the
    // search restarts at 10 and finds the second blank at 15.
    at += fill.size();
  }
  return text + std::string(section) + std::string(end);
}

std::string ShaderSection(std::string_view vertex, std::string_view fragment) {
  return "VERTEX_SHADER = " + Programs(vertex) + "\nFRAGMENT_SHADER = " + Programs(fragment) + "\n";
}

std::optional<std::string> AssembleMaskMaterial(std::string_view head, int renderOrder,
                                                std::optional<std::string_view> alphaMode,
                                                const std::optional<std::string>& section,
                                                std::string_view end) {
  if (!alphaMode || !section) return std::nullopt;
  return AssembleMaterial(head, "OPAQUE + " + std::to_string(renderOrder), *alphaMode, *section, end);
}

// The first row with the name wins. The result is a view of the table's text, so that text must
// outlive it.
std::optional<std::string_view> TextTable::operator()(std::string_view name) const {
  for (const auto& [key, text] : rows_)
    if (key == name) return text;
  return std::nullopt;
}

std::optional<std::string> SectionTable::operator()(std::string_view name) const {
  for (const NamedPrograms& programs : rows_)
    if (programs.name == name) return ShaderSection(programs.vertex, programs.fragment);
  return std::nullopt;
}

}  // namespace glimmora::templates
