#include "platform/gpu_engine/builtin_post_effects.h"

#include <algorithm>

#include "platform/gpu_engine/post_effect_bridge.h"
#include "platform/tamrixcore/post_effect_entity.h"

namespace glimmora::gpu_engine {
namespace {

constexpr int kSharpenQueue = 100;

class LaplaceSharpen : public gpu::IPostEffect {
 public:
  explicit LaplaceSharpen(tamrixcore::PostEffectEntity& entity) : entity_(entity) {}

  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2 size) override {
    material_ = host.CreateMaterial(kLaplaceSharpMaterial);
    if (!material_) return std::nullopt;
    quad_ = host.CreateRenderObject();
    size_ = size;
    return kSharpenQueue;
  }
  void Resizeview(maths::vector2 size) override { size_ = size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    gpu::IDevice& device = context.Device();
    device.SetParameter(material_, "TEXTURE_DIFFUSE", device.GetAttachment(scene, gpu::Attachment::Color0));
    device.SetParameter(material_, "SHARP_STEP",
                        maths::vector2(1.0f / std::max(size_.x, 1.0f), 1.0f / std::max(size_.y, 1.0f)));
    device.SetParameter(material_, "SHARP_STRENGTH", Strength());
    context.BeginRenderPass(output, gpu::clear::kColor);
    context.Draw(quad_, material_);
    context.EndRenderPass();
  }

 private:
  float Strength() const {
    const core::Value value = entity_.GetParameter("sharpStrength");
    if (const auto* one = value.as<maths::vector1>()) return one->x;
    return static_cast<float>(value.asNumber().value_or(0));
  }

  tamrixcore::PostEffectEntity& entity_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  maths::vector2 size_{0.0f};
};

}  // namespace

void RegisterBuiltinPostEffects(GpuPostEffectScriptHost& host) {
  host.RegisterEffect(std::string(kLaplaceSharpScript), [](tamrixcore::PostEffectEntity& entity) {
    return std::make_unique<LaplaceSharpen>(entity);
  });
}

}  // namespace glimmora::gpu_engine
