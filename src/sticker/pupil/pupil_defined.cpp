/*
 * Assembles the material text around the blend tuple chosen from an alpha mode. The comparison is
 * exact and case-sensitive, so "Add" gets the default tuple.
 */
#include "sticker/pupil/pupil_defined.h"

namespace glimmora::sticker::pupildefined {

namespace {

// With head "FRAGMENT_SHADER" this writes FRAGMENT_SHADER = {, then each part quoted with a
// trailing comma on its own line, then the closing brace.
void AppendParts(std::string& text, std::string_view head, const auto& parts) {
  text.append(head).append(" = {\n");
  for (std::string_view part : parts) text.append("\"").append(part).append("\",\n");
  text.append("}\n");
}

}  // namespace

std::string_view AlphaModeTuple(std::string_view alphaMode) {
  return alphaMode == "add" ? add_alpha_mode : defualt_alpha_mode;
}

std::string PupilMaterialText(std::string_view tuple) {
  if (tuple.empty()) tuple = defualt_alpha_mode;
  // The alpha-mode tuple takes the place of the first "%s" of the material's head.
  const std::string_view head = pupil_material_begin;
  const std::size_t placeholder = head.find("%s");
  std::string text;
  if (placeholder == std::string_view::npos)
    text.append(head);
  else
    text.append(head.substr(0, placeholder)).append(tuple).append(head.substr(placeholder + 2));
  // The head ends without a newline; this one keeps VERTEX_SHADER off the STENCIL_MODE line.
  text.append("\n");
  AppendParts(text, "VERTEX_SHADER", kVertexParts);
  AppendParts(text, "FRAGMENT_SHADER", kFragmentParts);
  text.append(pupil_material_end);
  return text;
}

}  // namespace glimmora::sticker::pupildefined
