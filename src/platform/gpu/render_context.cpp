#include "platform/gpu/render_context.h"

#include "platform/corelib/log.h"

namespace glimmora::gpu {

bool RenderContext::BeginRenderPass(RenderTargetHandle target, uint32_t clear_flags,
                                    const maths::vector4& color) {
  if (target_) EndRenderPass();
  if (device_.GetTargetSize(target).width == 0) {
    corelib::LogError("BeginRenderPass: unknown render target");
    return false;
  }
  target_ = target;
  if (target == watched_) watched_begun_ = true;
  if (clear_flags) device_.Clear(target, clear_flags, color);
  return true;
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
    return device_.DrawFullScreen(pass);
  }
  DrawCall call;
  call.material = material;
  call.mesh = object.mesh;
  call.target = target_;
  call.range = range;
  call.blend = blend;
  return device_.Draw(call);
}

void RenderContext::EndRenderPass() {
  target_ = {};
}

bool RenderContext::ClearBuffer(uint32_t clear_flags, const maths::vector4& color) {
  if (!target_) {
    corelib::LogError("ClearBuffer: no render target is current");
    return false;
  }
  return device_.Clear(target_, clear_flags, color);
}

}  // namespace glimmora::gpu
