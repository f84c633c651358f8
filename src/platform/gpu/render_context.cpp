/*
 * Keeps at most one pass open and holds its clear back until a draw, ClearBuffer or the end of the
 * pass settles it. BeginRenderPass records the target, flags and colour; ClearPending issues them
 * once. A full-screen draw may drop the colour part when it would overwrite it all.
 */
#include "platform/gpu/render_context.h"

#include "platform/corelib/log.h"

namespace glimmora::gpu {

bool RenderContext::BeginRenderPass(RenderTargetHandle target, uint32_t clear_flags,
                                    const maths::vector4& color) {
  // The old pass ends before the new target is checked, so after a failure no pass is open.
  if (target_) EndRenderPass();
  if (device_.GetTargetSize(target).width == 0) {
    corelib::LogError("BeginRenderPass: unknown render target");
    return false;
  }
  target_ = target;
  // Beginning is enough to count: a pass that only clears the watched target, or draws nothing,
  // sets this too.
  if (target == watched_) watched_begun_ = true;
  pending_flags_ = clear_flags;
  pending_color_ = color;
  return true;
}

void RenderContext::ClearPending() {
  if (pending_flags_ && target_) device_.Clear(target_, pending_flags_, pending_color_);
  pending_flags_ = 0;
}

bool RenderContext::Draw(const RenderObject& object, MaterialHandle material) {
  return Draw(object, material, std::nullopt, std::nullopt);
}

bool RenderContext::Draw(const RenderObject& object, MaterialHandle material, std::optional<DrawRange> range,
                         std::optional<material_text::BlendState> blend) {
  if (!target_) {
    corelib::LogError("Draw: no render pass is open");
    return false;
  }
  if (!material) material = object.material;
  if (!material) {
    corelib::LogError("Draw: the render object has no material");
    return false;
  }
  if (!object.mesh) {
    FullScreenPass pass;
    pass.material = material;
    pass.target = target_;
    pass.flip = object.flip;
    // A second colour attachment is cleared with the first, and no draw here writes it.
    const bool covers = (pending_flags_ & clear::kColor) &&
                        !device_.GetAttachment(target_, Attachment::Color1) &&
                        device_.Overwrites(material, {}, maths::Matrix44(1.0f), std::nullopt);
    if (!covers) {
      ClearPending();
      return device_.DrawFullScreen(pass);
    }
    // Only the colour bit is dropped. With kAll pending, 7 becomes 6, so depth and stencil are
    // still cleared before the draw.
    pending_flags_ &= ~clear::kColor;
    ClearPending();
    if (device_.DrawFullScreen(pass)) return true;
    // Depth and stencil were cleared above, so colour alone is left to make up.
    device_.Clear(target_, clear::kColor, pending_color_);  // nothing drawn: the colour is cleared still
    return false;
  }
  ClearPending();
  DrawCall call;
  call.material = material;
  call.mesh = object.mesh;
  call.target = target_;
  call.range = range;
  call.blend = blend;
  return device_.Draw(call);
}

void RenderContext::EndRenderPass() {
  ClearPending();
  target_ = {};
}

bool RenderContext::ClearBuffer(uint32_t clear_flags, const maths::vector4& color) {
  if (!target_) {
    corelib::LogError("ClearBuffer: no render target is current");
    return false;
  }
  // The owed clear goes first, so that it cannot later wipe out the one asked for here.
  ClearPending();
  return device_.Clear(target_, clear_flags, color);
}

}  // namespace glimmora::gpu
