/*
 * Maps pass names to layer bits and builds the colour targets the passes draw into. Both serve
 * OffscreenPass::MakeCamera, which accepts a null target.
 */
#include "beauty/passes/pass_target.h"

#include <array>
#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::beauty {

// The position in the table decides the bit: "facemask_layer" at index 0 gets bit 40,
// "horizontal_blur_layer" at index 11 gets bit 51. The shift starts from a LayerMask because a
// 32-bit int cannot be shifted that far. A misspelt name is not reported.
tamrixcore::LayerMask PassLayer(std::string_view name) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "facemask_layer",      "vertical_selective_blur_layer", "horizontal_selective_blur_layer",
      "highpass_skin_layer", "vertical_box_blur_layer",       "horizontal_box_blur_layer",
      "facebeauty_layer",    "facebeauty_mesh_layer",         "clear_whiten_layer",
      "identity_layer",      "vertical_blur_layer",           "horizontal_blur_layer"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return tamrixcore::LayerMask{1} << (40 + i);
  return tamrixcore::MC_MASK_DEFAULT_LAYER;
}

tamrixcore::RenderTargetPtr MakePassTarget(double width, double height) {
  const maths::vector2 size(static_cast<float>(width), static_cast<float>(height));
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  // The job type is set before CreateResource, whose result is tested straight away so that a
  // failed target is never returned.
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  if (!target->CreateResource()) {
    core::ERROR("a face-beauty pass target of " + std::to_string(width) + " x " + std::to_string(height) +
                " could not be made");
    return nullptr;
  }
  return target;
}

}  // namespace glimmora::beauty
