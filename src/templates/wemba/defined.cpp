#include "templates/wemba/defined.h"

#include <utility>

#include "templates/material_assembly.h"

namespace glimmora::templates::wemba::defined {
namespace {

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
  static const std::string head = MaterialHead(kBaseVideoShader, "BaseVideoMaterial");
  return head;
}

const std::string& material_begin() {
  static const std::string head = MaterialHead(kMaskVideoShader, "PravoMaterial");
  return head;
}

std::string_view material_end() {
  return kMaterialEnd;
}

std::optional<std::string_view> AlphaMode(std::string_view name) {
  return TextNamed(kAlphaModes, name);
}

std::optional<std::string_view> BlendMode(std::string_view name) {
  return TextNamed(kBlendModes, name);
}

std::optional<std::string> Shaders(std::string_view name) {
  return SectionNamed(kShaders, name);
}

}  // namespace glimmora::templates::wemba::defined
