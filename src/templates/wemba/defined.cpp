#include "templates/wemba/defined.h"

#include <utility>

#include "templates/material_assembly.h"

namespace glimmora::templates::wemba::defined {
namespace {

template <std::size_t N>
std::optional<std::string_view> Row(const std::pair<std::string_view, std::string_view> (&rows)[N],
                                    std::string_view name) {
  for (const auto& [key, value] : rows)
    if (key == name) return value;
  return std::nullopt;
}

constexpr std::pair<std::string_view, std::string_view> kAlphaModes[] = {
    {"Blend", "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE }"},
    {"Add", "{ ALPAH_BLEND, SRC_ALPHA, ONE, SRC_ALPHA, ONE }"},
};

constexpr std::pair<std::string_view, std::string_view> kBlendModes[] = {
    {"Overlay", "comm:script/tamrixengine/posteffect/blend_overlay"},
    {"Screen", "comm:script/tamrixengine/posteffect/blend_screen"},
    {"SoftLight", "comm:script/tamrixengine/posteffect/blend_softlight"},
    {"Normal", "comm:script/tamrixengine/posteffect/blend_normal"},
    {"Add", "comm:script/tamrixengine/posteffect/blend_add"},
};

struct Programs {
  std::string_view name, vertex, fragment;
};
constexpr Programs kShaders[] = {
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
  return Row(kAlphaModes, name);
}

std::optional<std::string_view> BlendMode(std::string_view name) {
  return Row(kBlendModes, name);
}

std::optional<std::string> Shaders(std::string_view name) {
  for (const Programs& programs : kShaders)
    if (programs.name == name) return ShaderSection(programs.vertex, programs.fragment);
  return std::nullopt;
}

}  // namespace glimmora::templates::wemba::defined
