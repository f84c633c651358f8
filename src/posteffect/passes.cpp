/*
 * Wraps the engine's pass, slot and target calls for the effects. Both drawing helpers go through
 * BeginRenderPass and end only a pass that did begin. The remaining functions work out blur steps,
 * build a float target or convert values.
 */
#include "posteffect/passes.h"

#include "platform/gpu_engine/engine_resources.h"

namespace glimmora::posteffect {

bool BeginRenderPass(gpu::RenderContext& context, gpu::RenderTargetHandle target, int clearFlags,
                     const maths::vector4& colour) {
  return context.BeginRenderPass(target, gpu_engine::ClearFlagsOf(clearFlags), colour);
}

bool QuadPass::Make(EffectHost& host, std::string_view path) {
  material = host.CreateMaterial(path);
  if (!material) return false;
  quad = host.CreateRenderObject();
  return true;
}

void QuadPass::Draw(gpu::RenderContext& context, gpu::RenderTargetHandle target, int clearFlags) const {
  if (!BeginRenderPass(context, target, clearFlags)) return;
  context.Draw(quad, material);
  context.EndRenderPass();
}

bool DrawOnePass(gpu::RenderContext& context, EffectHost& host, gpu::MaterialHandle material,
                 const gpu::RenderObject& object, int sceneSlot, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output) {
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return false;
  // The scene is bound only once the pass has begun, so a failed begin leaves the material's
  // uniform as it was.
  host.SetParameter(material, sceneSlot,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  // The result is held so that the pass is ended even when the draw fails.
  const bool drawn = context.Draw(object, material);
  context.EndRenderPass();
  return drawn;
}

int GaussianStepSlot(EffectHost& host) {
  const int step = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
  host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
  return step;
}

maths::vector2 PixelStep(maths::vector2 pixels, maths::vector2 axis, maths::vector2 view) {
  auto along = [](float pixels, float axis, float view) {
    // Testing the axis first gives an exact 0 even where the pixel value is not finite, and the
    // extent test avoids dividing by zero. Five pixels along (1, 0) over a 1000 x 500 view give
    // (0.005, 0).
    return axis != 0.0f && view > 0 ? pixels * axis / view : 0.0f;
  };
  return {along(pixels.x, axis.x, view.x), along(pixels.y, axis.y, view.y)};
}

gpu::Wrap GpuWrap(tamrixcore::TextureWrap wrap) {
  return gpu_engine::WrapOf(wrap);
}

gpu::RenderTargetHandle MakeFloatTarget(EffectHost& host, maths::vector2 size, float scale) {
  // The scaled size is not rounded here: 720 x 1280 at 0.5 gives 360 x 640, but an odd side keeps
  // its half.
  const maths::vector2 at = size * scale;
  return host.CreateRenderTarget(
      tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE,
                                       maths::vector4(at.x, at.y, 0, 0), at, maths::vector2(scale, scale)),
      tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, at, tamrixcore::PF_RG11B10FLOAT));
}

std::string AssembledPath(const corelib::IFileSystem& files, std::string_view path) {
  const std::optional<std::string> assembled = files.PathAssembly(path);
  return assembled ? *assembled : std::string(path);
}

}  // namespace glimmora::posteffect
