#pragma once
// The material texts of the template features: a head (an include of each shader file, the four
// forward single-light lighting passes bound to the material, and the material definition whose render
// queue and alpha mode are two blanks, filled in order), a shader section and the end marker, in the
// engine's material language (docs/formats.md "Materials"). The video template's mask renders and
// base-video slices and the photo template's renders assemble theirs this way.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace glimmora::templates {

// The blank of a head, filled in order by AssembleMaterial.
inline constexpr std::string_view kMaterialBlank = "%s";
inline constexpr std::string_view kMaterialEnd = "#END_DEFINE\n";
// The alpha mode of a material drawn with blending off.
inline constexpr std::string_view kAlphaOff = "{ ALPAH_OFF }";

// A head for the shader file and the material name.
std::string MaterialHead(std::string_view shaderFile, std::string_view materialName);
// A head including every shader file, in order.
std::string MaterialHead(std::span<const std::string_view> shaderFiles, std::string_view materialName);
// The head with its first blank filled by the render queue ("OPAQUE", "OPAQUE + 3") and its second by
// the alpha mode, then the shader section and the end marker.
std::string AssembleMaterial(std::string_view head, std::string_view queue, std::string_view alphaMode,
                             std::string_view section, std::string_view end = kMaterialEnd);
// A shader section naming one vertex and one fragment program (either may be empty).
std::string ShaderSection(std::string_view vertex, std::string_view fragment);

// A mask's material at the render queue "OPAQUE + renderOrder", when both its alpha mode and its
// shader section are known; nothing otherwise.
std::optional<std::string> AssembleMaskMaterial(std::string_view head, int renderOrder,
                                                std::optional<std::string_view> alphaMode,
                                                const std::optional<std::string>& section,
                                                std::string_view end);

// The end of every template's material.
inline std::string_view material_end() {
  return kMaterialEnd;
}

// The templates' name tables: a name and its text (alpha modes, blend-mode scripts), a name and the
// programs of its shader section. A table is read by name, `defined::AlphaMode("Blend")`: the text or
// the shader section of the name, nothing for a name the table lacks.
using NamedText = std::pair<std::string_view, std::string_view>;
struct NamedPrograms {
  std::string_view name, vertex, fragment;
};

class TextTable {
 public:
  constexpr explicit TextTable(std::span<const NamedText> rows) : rows_(rows) {}
  std::optional<std::string_view> operator()(std::string_view name) const;

 private:
  std::span<const NamedText> rows_;
};

class SectionTable {
 public:
  constexpr explicit SectionTable(std::span<const NamedPrograms> rows) : rows_(rows) {}
  std::optional<std::string> operator()(std::string_view name) const;

 private:
  std::span<const NamedPrograms> rows_;
};

}  // namespace glimmora::templates
