#pragma once
// LayerMask: the engine's named layers, one bit of a node's Layer each, listed in bit order: "Default"
// (bit 0), "Layer1" to "Layer60", then the editor's scene, UI and cloth-debug layers (bits 61 to 63).
#include <span>
#include <string_view>

#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::engine {

inline constexpr std::string_view MASK_EDITOR_SCENE_LAYER_NAME = "EditorScene";
inline constexpr std::string_view MASK_EDITOR_UI_LAYER_NAME = "EditorUI";
inline constexpr std::string_view MASK_EDITOR_CLOTHDEBUG_LAYER_NAME = "EditorClothDebug";

struct NamedLayer {
  std::string_view name;
  tamrixcore::LayerMask mask;
};

class LayerMask {
 public:
  // The 64 layers in bit order.
  static std::span<const NamedLayer> GetLayerNames();
  // The layer of a name; 0 for a name that is no layer.
  static tamrixcore::LayerMask NameToLayer(std::string_view name);
};

}  // namespace glimmora::engine
