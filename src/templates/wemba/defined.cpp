/*
 * Holds the name-to-text tables of the video template and builds its two material heads on demand.
 */
#include "templates/wemba/defined.h"

#include <utility>

namespace glimmora::templates::wemba::defined {
namespace {

// The factors are colour source, colour destination, alpha source, alpha destination. At source
// alpha 0.25, Blend gives 0.25 source + 0.75 destination colour, while Add keeps the whole
// destination and adds 0.25 source.
constexpr NamedText kAlphaModes[] = {
    {"Blend", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }"},
    {"Add", "{ ALPAH_BLEND, SRC_ALPHA, ONE, SRC_ALPHA, ONE }"},
};

constexpr NamedText kBlendModes[] = {
    {"Overlay", "comm:script/tamrixengine/posteffect/blend_overlay"},
    {"Screen", "comm:script/tamrixengine/posteffect/blend_screen"},
    {"SoftLight", "comm:script/tamrixengine/posteffect/blend_softlight"},
    {"Normal", "comm:script/tamrixengine/posteffect/blend_normal"},
    {"Add", "comm:script/tamrixengine/posteffect/blend_add"},
};

constexpr NamedPrograms kShaders[] = {
    {"Simple", "MaskVideoVertex_Pravo", "MaskVideoFragment_Pravo"},
    {"SimpleV2", "MaskVideoVertex_Pravo", "MaskVideoFragment_Version2_Pravo"},
    {"GaussBlur", "", ""},
    {"BaseVideo", "BaseVideoVertex", "BaseVideoFragment"},
};

}  // namespace

const std::string& base_material_begin() {
  // Built once, at the first call, and kept until the program ends, so callers may hold the
  // reference.
  static const std::string head = MaterialHead(kBaseVideoShader, "BaseVideoMaterial");
  return head;
}

const std::string& material_begin() {
  static const std::string head = MaterialHead(kMaskVideoShader, "PravoMaterial");
  return head;
}

const TextTable AlphaMode{kAlphaModes};
const TextTable BlendMode{kBlendModes};
const SectionTable Shaders{kShaders};

}  // namespace glimmora::templates::wemba::defined
