#include "posteffect/registered_effects.h"

#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

constexpr int kFxaaQueue = 311;
constexpr std::string_view kFxaaMaterial = "comm:documents/material/fxaa.material";
constexpr std::string_view kCopyMaterial = "comm:/documents/material/imageblit.material";

// The FXAA anti-aliasing effects (queue 311, field `queue`; fxaa.shader, docs/formats.md):
//
//   "fxaa"          one pass of the colour of Scene into Output; PIXEL_OFFSETS (1 / width,
//                   1 / height), renewed on Resizeview, FXAA_REDUCE_MIN 1/64, FXAA_REDUCE_MUL 1/4,
//                   FXAA_SPAN_MAX 16. No field, no target.
//   "fxaa_console"  the camera's own image (Original, not Scene) copied through imageblit into
//   "fxaa_quality"  `linearCopy`, then anti-aliased from there into Output. `linearCopy` is an
//                   ST_SWAP_A target whose colour is described ST_SWAP_UNIQUE (so it has memory of
//                   its own), PF_RG11B10FLOAT at the first view size, pinned there. The fields
//                   `relative_threshold` (0.125), `absolute_threshold` (0.0312) and, console only,
//                   `sharpness` (8.0), one-component values set at Initialize and published by none,
//                   reach FXAA_RELATIVE_LUMA_THRESHOLD, FXAA_ABSOLUTE_LUMA_THRESHOLD and
//                   FXAA_SHARPNESS every frame.
class Fxaa final : public Effect {
 public:
  explicit Fxaa(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("queue", value::Int(kFxaaQueue));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    offsetsSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "PIXEL_OFFSETS");
    const int reduceMin = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_REDUCE_MIN");
    const int reduceMul = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_REDUCE_MUL");
    const int spanMax = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_SPAN_MAX");
    if (!pass_.Make(host, kFxaaMaterial)) return std::nullopt;
    SetOffsets(size);
    host.SetParameter(pass_.material, reduceMin, gpu::UniformValue(1.0f / 64.0f));
    host.SetParameter(pass_.material, reduceMul, gpu::UniformValue(1.0f / 4.0f));
    host.SetParameter(pass_.material, spanMax, gpu::UniformValue(16.0f));
    return kFxaaQueue;
  }

  void Resizeview(maths::vector2 size) override {
    if (pass_.material) SetOffsets(size);
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (pass_.material) DrawOnePass(context, Host(), pass_, diffuseSlot_, scene, output);
  }

 private:
  void SetOffsets(maths::vector2 size) {
    const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
    Host().SetParameter(pass_.material, offsetsSlot_,
                        gpu::UniformValue(maths::vector2(1.0f / width, 1.0f / height)));
  }

  QuadPass pass_;
  int diffuseSlot_ = 0, offsetsSlot_ = 0;
};

// The console and quality members: which anti-aliasing material, and whether it takes a sharpness.
struct FxaaVariantLayout {
  std::string_view material;
  bool sharpness = false;
};

class FxaaVariant : public Effect {
 public:
  FxaaVariant(const EffectServices& services, const FxaaVariantLayout& layout)
      : Effect(services), layout_(layout) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("queue", value::Int(kFxaaQueue));
    SetField("relative_threshold", value::Value(maths::vector1{relative_}));
    SetField("absolute_threshold", value::Value(maths::vector1{absolute_}));
    if (layout_.sharpness) SetField("sharpness", value::Value(maths::vector1{sharpness_}));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    relativeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_RELATIVE_LUMA_THRESHOLD");
    absoluteSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_ABSOLUTE_LUMA_THRESHOLD");
    if (layout_.sharpness) sharpnessSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FXAA_SHARPNESS");
    const bool copyMade = copy_.Make(host, kCopyMaterial);
    if (!antialias_.Make(host, layout_.material) || !copyMade) return std::nullopt;
    linearCopy_ = host.CreateRenderTarget(
        tamrixcore::ST_SWAP_A,
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::PF_RG11B10FLOAT));
    host.SetResizeviewFlag(linearCopy_, false);
    PushThresholds();
    return kFxaaQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle,
               gpu::RenderTargetHandle output) override {
    if (!antialias_.material) return;
    EffectHost& host = Host();
    DrawOnePass(context, host, copy_, diffuseSlot_, original, linearCopy_);
    PushThresholds();
    DrawOnePass(context, host, antialias_, diffuseSlot_, linearCopy_, output);
  }

 private:
  void PushThresholds() {
    EffectHost& host = Host();
    host.SetParameter(antialias_.material, relativeSlot_,
                      gpu::UniformValue(Kept(Field("relative_threshold"), relative_, ScalarOf)));
    host.SetParameter(antialias_.material, absoluteSlot_,
                      gpu::UniformValue(Kept(Field("absolute_threshold"), absolute_, ScalarOf)));
    if (layout_.sharpness)
      host.SetParameter(antialias_.material, sharpnessSlot_,
                        gpu::UniformValue(Kept(Field("sharpness"), sharpness_, ScalarOf)));
  }

  FxaaVariantLayout layout_;
  QuadPass copy_, antialias_;
  gpu::RenderTargetHandle linearCopy_;
  float relative_ = 0.125f, absolute_ = 0.0312f, sharpness_ = 8.0f;
  int diffuseSlot_ = 0, relativeSlot_ = 0, absoluteSlot_ = 0, sharpnessSlot_ = 0;
};

// "fxaa_console" and "fxaa_quality", each registered as an FxaaVariant.
constexpr FxaaVariantLayout kFxaaConsole{"comm:documents/material/fxaa_console.material", true};
constexpr FxaaVariantLayout kFxaaQuality{"comm:documents/material/fxaa_quality.material", false};

}  // namespace

void AddFxaa(EffectRegistrar& effects) {
  effects.Add<Fxaa>("fxaa");
  effects.Add<FxaaVariant>("fxaa_console", kFxaaConsole);
  effects.Add<FxaaVariant>("fxaa_quality", kFxaaQuality);
}

}  // namespace glimmora::posteffect
