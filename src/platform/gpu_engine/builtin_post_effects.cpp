/*
 * Supplies a ready-made full-screen effect and registers a factory for it under the denoise script
 * path. Initialize must run first, as it makes the material and the quad; Process then binds the
 * scene's colour and the texel size, and draws into the output. Resizeview only stores the size,
 * which the next Process reads.
 */
#include "platform/gpu_engine/builtin_post_effects.h"

#include <algorithm>

#include "platform/gpu_engine/post_effect_bridge.h"
#include "platform/tamrixcore/post_effect_entity.h"

namespace glimmora::gpu_engine {
namespace {

constexpr int kBuiltinQueue = 100;

// One full-screen pass of a material over the scene, told the size of one texel.
class OnePassEffect : public gpu::IPostEffect {
 public:
  // The entity is held by reference and both names as views, so all three must outlive the effect;
  // the registered factory passes a compile-time constant and a literal.
  OnePassEffect(tamrixcore::PostEffectEntity& entity, std::string_view material, std::string_view stepName,
                int queue = kBuiltinQueue)
      : entity_(entity), materialPath_(material), stepName_(stepName), queue_(queue) {}

  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2 size) override {
    material_ = host.CreateMaterial(materialPath_);
    // Without a material there is no queue to return, and the quad is not made.
    if (!material_) return std::nullopt;
    quad_ = host.CreateRenderObject();
    size_ = size;
    return queue_;
  }
  void Resizeview(maths::vector2 size) override { size_ = size; }
  // Scene in, Output out: Original is never used.
  gpu::EffectAccess Access() const override {
    return {.reads_original = false, .writes_original = false, .reads_output = false};
  }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    gpu::IDevice& device = context.Device();
    device.SetParameter(material_, "TEXTURE_DIFFUSE", device.GetAttachment(scene, gpu::Attachment::Color0));
    // The floor of 1 keeps a zero size from dividing by zero. At 1920 x 1080 the step is (1/1920,
    // 1/1080).
    device.SetParameter(material_, stepName_,
                        maths::vector2(1.0f / std::max(size_.x, 1.0f), 1.0f / std::max(size_.y, 1.0f)));
    // Runs after the shared parameters and before the draw, so a subclass can also replace those.
    SetValues(device, material_);
    context.BeginRenderPass(output, gpu::clear::kColor);
    context.Draw(quad_, material_);
    context.EndRenderPass();
  }

 protected:
  // The effect's own values, written before each pass.
  virtual void SetValues(gpu::IDevice& device, gpu::MaterialHandle material) {
    (void)device;
    (void)material;
  }
  const tamrixcore::PostEffectEntity& Entity() const { return entity_; }

 private:
  tamrixcore::PostEffectEntity& entity_;
  std::string_view materialPath_, stepName_;
  int queue_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  maths::vector2 size_{0.0f};
};

}  // namespace

void RegisterBuiltinPostEffects(GpuPostEffectScriptHost& host) {
  host.RegisterEffect(std::string(kDenoiseScript),
                      [](tamrixcore::PostEffectEntity& entity, EngineResources&) {
                        return std::make_unique<OnePassEffect>(entity, kDenoiseMaterial, "DENOISE_STEP");
                      });
}

}  // namespace glimmora::gpu_engine
