#include "posteffect/registered_effects.h"

#include <optional>

#include "platform/corelib/log.h"
#include "posteffect/alpha_after_initialize.h"
#include "posteffect/asset_paths.h"
#include "posteffect/blur/gaussian_steps_effect.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 500;

// "fastblur" (queue 500) and "fastblur_alpha": a separable Gaussian run as shrinking passes (see
// step_schedule.h) along x, y or both.
//
// Fields: `Blurriness` (a number or a vector1, default 1.0), `Horizontal` and `Vertical` (true; a
// switch is off only when it holds false or nothing). Both on: each pass is an x draw into the first
// scratch target (ST_SWAP_A) and a y draw into Output, the next pair reading Output. One on: the
// passes alternate between the scratch targets (ST_SWAP_A first, then ST_SWAP_B), the last writing
// Output. Both off: Scene copied into Output and a warning each frame. POST_EFFECT_ALPHA 1.0 on the
// three materials, 0.0 in the variant.
class FastBlur : public GaussianStepsEffect {
 public:
  using GaussianStepsEffect::GaussianStepsEffect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    const int stepSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
    host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
    alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    for (auto [pass, path] :
         {std::pair{&across_, kGaussianBlurMaterial}, std::pair{&down_, kGaussianBlurMaterial},
          std::pair{&copy_, kIdentityMaterial}}) {
      if (!pass->Make(host, path)) return std::nullopt;
    }
    MakeSteps(host, stepSlot, size);
    SetAlpha(host, 1.0f);
    swapA_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    swapB_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    SetField("Blurriness", value::Value::number(1.0));
    SetField("Horizontal", value::Bool(true));
    SetField("Vertical", value::Bool(true));
    for (const char* field : {"Blurriness", "Horizontal", "Vertical"}) host.RegisterScriptParameter(field);
    return kQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!HasSteps()) return;
    if (auto blurriness = ScalarOf(Field("Blurriness"))) blurriness_ = *blurriness;
    const float scaled = blurriness_ * BLURRINESS_SCALER;
    const bool horizontal = Switch("Horizontal");
    const bool vertical = Switch("Vertical");
    if (horizontal && vertical)
      _FullPass(context, scaled, scene, output);
    else if (horizontal || vertical)
      _HalfPass(context, horizontal ? across_ : down_, scaled, scene, output);
    else
      _BlitPass(context, scene, output);
  }

  // With both switches on and more than one pass, each pass after the first reads Output.
  gpu::EffectAccess Access() const override {
    float blurriness = blurriness_;
    if (auto field = ScalarOf(Field("Blurriness"))) blurriness = *field;
    const bool pairs = Switch("Horizontal") && Switch("Vertical");
    return {.reads_original = false,
            .writes_original = false,
            .reads_output = pairs && _GetCount(blurriness * BLURRINESS_SCALER) > 1.0f};
  }

 protected:
  // The alpha switch of all three materials.
  void SetAlpha(EffectHost& host, float alpha) {
    for (const QuadPass* pass : {&across_, &down_, &copy_})
      host.SetParameter(pass->material, alphaSlot_, gpu::UniformValue(alpha));
  }

 private:
  void _FullPass(gpu::RenderContext& context, float scaled, gpu::RenderTargetHandle scene,
                 gpu::RenderTargetHandle output) {
    gpu::RenderTargetHandle input = scene;
    const int count = static_cast<int>(_GetCount(scaled));
    for (int pass = 1; pass <= count; ++pass) {
      _UpdateStepsize(scaled, pass);
      Draw(context, across_, input, swapA_, tamrixcore::CF_COLOR);
      Draw(context, down_, swapA_, output, tamrixcore::CF_COLOR);
      input = output;
    }
  }

  void _HalfPass(gpu::RenderContext& context, const QuadPass& pass, float scaled,
                 gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
    gpu::RenderTargetHandle input = scene;
    const int count = static_cast<int>(_GetCount(scaled));
    for (int i = 1; i <= count; ++i) {
      _UpdateStepsize(scaled, i);
      const gpu::RenderTargetHandle target = i == count ? output : (i % 2 == 1 ? swapA_ : swapB_);
      Draw(context, pass, input, target, tamrixcore::CF_COLOR);
      input = target;
    }
  }

  void _BlitPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
    Draw(context, copy_, scene, output, 0);
    corelib::LogWarning("Horizontal and Vertical both false");
  }

  void Draw(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
            gpu::RenderTargetHandle target, int clearFlags) {
    if (!BeginRenderPass(context, target, clearFlags)) return;
    Host().SetParameter(pass.material, diffuseSlot_,
                        gpu::UniformValue(Host().GetAttachment(input, tamrixcore::TA_COLOR_0)));
    context.Draw(pass.quad, pass.material);
    context.EndRenderPass();
  }

  bool Switch(const char* field) const {
    const value::Value value = Field(field);
    return !(value.isNil() || (value.isBoolean() && value.asBoolean() == false));
  }

  QuadPass copy_;
  int diffuseSlot_ = 0;
  int alphaSlot_ = 0;
  gpu::RenderTargetHandle swapA_;
  gpu::RenderTargetHandle swapB_;
  float blurriness_ = 1.0f;
};

}  // namespace

void AddFastBlur(EffectRegistrar& effects) {
  effects.AddWithAlpha<FastBlur, AlphaAfterInitialize<FastBlur>>("fastblur");
}

}  // namespace glimmora::posteffect
