/*
 * Builds one table of 64 layer names on first use and answers lookups by exact name: "Layer5"
 * gives 1 << 5 = 32, while "Layer61" gives 0 because bit 61 has an editor name.
 */
#include "engine/scene/layer_names.h"

#include <array>
#include <string>

namespace glimmora::engine {
namespace {

struct Names {
  std::array<std::string, 64> texts;
  std::array<NamedLayer, 64> layers;
  Names() {
    for (int bit = 0; bit < 64; ++bit) texts[bit] = bit == 0 ? "Default" : "Layer" + std::to_string(bit);
    texts[61] = MASK_EDITOR_SCENE_LAYER_NAME;
    texts[62] = MASK_EDITOR_UI_LAYER_NAME;
    texts[63] = MASK_EDITOR_CLOTHDEBUG_LAYER_NAME;
    // The views point into texts, so this runs after the last name is assigned.
    for (int bit = 0; bit < 64; ++bit) layers[bit] = {texts[bit], tamrixcore::LayerMask{1} << bit};
  }
};

// Constant after construction: the same names for every runtime.
const Names& AllNames() {
  static const Names names;
  return names;
}

}  // namespace

std::span<const NamedLayer> LayerMask::GetLayerNames() {
  return AllNames().layers;
}

tamrixcore::LayerMask LayerMask::NameToLayer(std::string_view name) {
  for (const NamedLayer& layer : AllNames().layers)
    if (layer.name == name) return layer.mask;
  return 0;
}

}  // namespace glimmora::engine
