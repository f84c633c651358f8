/*
 * Builds the drawable circle the warps share and asks the render queue, at each call, for its
 * place in the order and for the picture to draw.
 */
#include "sticker/deformation/warp_node.h"

#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker {

// runtime_ is declared before queue_, so it is already bound when queue_ is initialised from it.
WarpNode::WarpNode(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera)
    : maincamera_(std::move(maincamera)), runtime_(runtime), queue_(&runtime_.Get<render::RenderQueue>()) {
  SetShow(false);
}

std::optional<double> WarpNode::GetRenderOrder() const {
  // With addIndex 3 and a largest face order of 5 the result is 5.0003.
  return addIndex / 10000.0 + queue_->GetMaxFaceOrder();
}

void WarpNode::SetRenderOrder(double z) {
  zPos = z;
  tamrixcore::BoundingBox box;
  box.Add(maths::vector3(-1.0f, -1.0f, static_cast<float>(z - 1)));
  box.Add(maths::vector3(1.0f, 1.0f, static_cast<float>(z)));
  SetBindBox(box);
  SetCull(false);
}

void WarpNode::BuildCircle(const WarpCircle& circle, const std::string& materialPath) {
  circle_ = circle;
  CreateResource(circle.centerModelOffset, static_cast<float>(circle.radius),
                 static_cast<int>(defined::cricle_point_count), materialPath);
  SetLocalPosition(circle.position);
}

bool WarpNode::BindLinkedPicture() {
  // Both early returns come before SetParameter, so the texture bound last stays in place.
  if (renderLayer.empty()) return false;
  const tamrixcore::TexturePtr picture = queue_->GetLinkedTexture(renderLayer);
  if (!picture) return false;
  SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(picture));
  return true;
}

}  // namespace glimmora::sticker
