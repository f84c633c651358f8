#include "posteffect/passes.h"

#include "platform/gpu_engine/engine_resources.h"

namespace glimmora::posteffect {

bool BeginRenderPass(gpu::RenderContext& context, gpu::RenderTargetHandle target, int clearFlags,
                     const maths::vector4& colour) {
  return context.BeginRenderPass(target, gpu_engine::ClearFlagsOf(clearFlags), colour);
}

bool DrawOnePass(gpu::RenderContext& context, EffectHost& host, gpu::MaterialHandle material,
                 const gpu::RenderObject& object, int sceneSlot, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output) {
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return false;
  host.SetParameter(material, sceneSlot,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  const bool drawn = context.Draw(object, material);
  context.EndRenderPass();
  return drawn;
}

gpu::Wrap GpuWrap(tamrixcore::TextureWrap wrap) {
  return gpu_engine::WrapOf(wrap);
}

}  // namespace glimmora::posteffect
