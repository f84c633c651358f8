/*
 * Holds the template's name tables and builds its larger constants. The material heads and line
 * configurations are made on the first call and handed out by reference from then on, so callers
 * share one object, while a filter path is put together on each lookup.
 */
#include "templates/quillmere/defined.h"

#include <utility>

namespace glimmora::templates::quillmere::defined {
namespace {

constexpr NamedText kAlphaModes[] = {
    {"Blend", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }"},
    {"Add", "{ ALPAH_BLEND, ONE, ONE, ONE, ONE }"},
};

constexpr NamedText kBlendModes[] = {
    {"Overlay", "comm:script/tamrixengine/posteffect/blend_overlay"},
    {"Screen", "comm:script/tamrixengine/posteffect/blend_screen"},
    {"SoftLight", "comm:script/tamrixengine/posteffect/blend_softlight"},
};

// The three mask variants share a vertex program and differ only in the fragment program.
constexpr NamedPrograms kShaders[] = {
    {"Simple", "MaskVideoVertex", "MaskVideoFragment"},
    {"SimpleV2", "MaskVideoVertex", "MaskVideoFragment_Version2"},
    {"SimpleV3", "MaskVideoVertex", "MaskVideoFragment_Version3"},
    {"BaseVideo", "BaseVideoVertex", "BaseVideoFragment"},
};

constexpr std::string_view kFilterFolder = "comm:script/tamrixengine/posteffect/";

// Alpha is a single number, so its start and end lists hold one value each; the two absent values
// are the cover colours.
LineEffect Fade(double from, double to) {
  return LineEffect{{20.0}, {LineTween{"Alpha", "Linear", {from}, {to}, std::nullopt, std::nullopt}}};
}

LineConfig BuiltInLine() {
  return LineConfig{Fade(0.0, 1.0), Fade(1.0, 0.0), maths::vector4(0.0f, 0.0f, 0.0f, 1.0f),
                    maths::vector4(1.0f, -1.0f, 0.0f, 0.0f)};
}

}  // namespace

// A local static is built on first use, so it does not depend on the order in which globals are
// initialized.
const std::string& base_material_begin() {
  static const std::string head = MaterialHead(kBaseVideoShader, "BaseVideoMaterial");
  return head;
}

const std::string& material_begin() {
  static const std::string head = MaterialHead(kMaskShaders, "QuillMereMaterial");
  return head;
}

const TextTable AlphaMode{kAlphaModes};
const TextTable BlendMode{kBlendModes};
const SectionTable Shaders{kShaders};

std::optional<std::string> FilterName_to_Path(std::string_view name) {
  // The match is exact and case-sensitive: "lut" gives the folder followed by "lut", while "Lut"
  // gives nothing.
  for (std::string_view filter : kFilterNames)
    if (filter == name) return std::string(kFilterFolder) + std::string(name);
  return std::nullopt;
}

const LineConfig& Lyric_Config_Default() {
  static const LineConfig line = BuiltInLine();
  return line;
}

// A separate object from the lyric default, though equal to it in value.
const LineConfig& Quotation_Config_Default() {
  static const LineConfig line = BuiltInLine();
  return line;
}

}  // namespace glimmora::templates::quillmere::defined
