#include "posteffect/registered_effects.h"

#include <array>
#include <string_view>

#include "platform/corelib/log.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"
#include "posteffect/ui_hints.h"

namespace glimmora::posteffect {
namespace {

constexpr const char* kOriColour = "comm:documents/material/luminance_oricolor.material";
constexpr const char* kLuminance = "comm:documents/material/luminance.material";
constexpr const char* kGaussBloom = "comm:documents/material/gaussbloom.material";
constexpr const char* kCombinePath = "comm:documents/material/combine.material";

constexpr std::array<tamrixcore::SwapTag, 4> kTags = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                                      tamrixcore::ST_SWAP_C, tamrixcore::ST_SWAP_D};
constexpr std::array<float, 4> kScales = {0.25f, 0.25f, 0.125f, 0.125f};

enum class BloomMember { kTEbloom, kBloom, kCustom };

// The four-step bloom chain shared by "TEbloom" (queue 500), "bloom" (501) and "custom_bloom" (500),
// all with the field `Queue`. A frame: the bright pass of Scene (or, in custom_bloom, the texture of
// the field `bloomtex`) into Rt1 at a quarter of the view; a separable blur across into Rt2 and down
// into Rt1, twice; across into Rt3 and down into Rt4 at an eighth; the combine of Scene and Rt4 into
// Output with the weights COMBINE_WEIRHT. The blur steps are `step` texels of the quarter grid,
// (step.x / qw, 0) and (0, step.y / qh) with `targetsize` = view / 4 (renewed by Resizeview alone),
// also on the eighth targets. Targets: ST_SWAP_A, B at a quarter (scale 0.25) and C, D at an eighth
// (0.125), in the RenderTargetMetadata form.
//
// TEbloom: bright pass luminance_oricolor (`_MainTex`, BLOOM_MODE = `bloomMode`, BLOOM_COLOR = the
// first three components of `bloomcolor`, LUMINANCE_THRESHOLD = `luminance`), blur gaussbloom with
// SIGMA = `radius`, weights (1, `intensity`); publishes bloomMode (Combo), bloomcolor (ColorSelector),
// luminance (DragFloatMinMax 0..1), intensity, radius; `step` (1, 1) unpublished.
// bloom: bright pass luminance (TEXTURE_DIFFUSE, LUMINACE_THRESHOLD = `luminace`, 1.0), blur
// gaussianblur, weights `combineweight` (1, 2); publishes step (2, 2), luminace, combineweight.
// custom_bloom: no bright pass, pass 2 reads `bloomtex` (an empty texture at first: transparent black),
// blur gaussianblur, weights `combineweight`; one quad for its seven passes; publishes bloomtex, step,
// combineweight. A `bloomtex` that holds no texture is said once and the empty texture is bound.
class ChainBloom : public SceneEffect {
 public:
  ChainBloom(const EffectServices& services, BloomMember member) : SceneEffect(services), member_(member) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    const bool te = member_ == BloomMember::kTEbloom;
    const int queue = member_ == BloomMember::kBloom ? 501 : 500;
    SetField("Queue", value::Int(queue));
    if (!te) step_ = maths::vector2(2.0f, 2.0f);
    if (member_ == BloomMember::kBloom) threshold_ = 1.0f;
    quarter_ = size / 4.0f;
    SetField("targetsize", value::Value(quarter_));
    SetField("targetsize2", value::Value(size / 8.0f));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    glossinessSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_GLOSSINESS");
    if (te) {
      modeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BLOOM_MODE");
      colourSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BLOOM_COLOR");
      mainTexSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
    }
    weightSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "COMBINE_WEIRHT");
    stepSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
    if (te) thresholdSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LUMINANCE_THRESHOLD");
    host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
    if (te) sigmaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SIGMA");
    if (member_ == BloomMember::kBloom)
      thresholdSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LUMINACE_THRESHOLD");

    const std::string_view blur = te ? kGaussBloom : kGaussianBlurMaterial;
    const std::array<std::string_view, 4> paths = {te ? kOriColour : kLuminance, blur, blur, kCombinePath};
    const gpu::RenderObject shared = host.CreateRenderObject();
    ready_ = true;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (i == kBright && member_ == BloomMember::kCustom) continue;
      materials_[i] = host.CreateMaterial(paths[i]);
      quads_[i] = member_ == BloomMember::kCustom ? shared : host.CreateRenderObject();
      ready_ = ready_ && materials_[i];
    }
    for (std::size_t i = 0; i < kTags.size(); ++i) {
      const maths::vector2 at = size * kScales[i];
      targets_[i] =
          host.CreateRenderTarget(tamrixcore::RenderTargetMetadata(tamrixcore::RT_RENDER_TARGET_2D, kTags[i],
                                                                   maths::vector4(at.x, at.y, 0, 0), at,
                                                                   maths::vector2(kScales[i], kScales[i])),
                                  tamrixcore::TextureRenderMetadata(kTags[i], at));
    }
    switch (member_) {
      case BloomMember::kTEbloom:
        SetDefault("bloomMode", value::Value(maths::vector1{mode_}));
        SetDefault("bloomcolor", value::Value(colour_));
        SetDefault("luminance", value::Value(maths::vector1{threshold_}));
        SetDefault("intensity", value::Value(maths::vector1{intensity_}));
        SetDefault("radius", value::Value(maths::vector1{radius_}));
        SetDefault("step", value::Value(step_));
        host.RegisterScriptParameter("bloomMode", ComboHint({{"OriColor", 1}, {"SelectColor", 2}}));
        host.RegisterScriptParameter("bloomcolor", ColorSelectorHint());
        host.RegisterScriptParameter("luminance", DragFloatMinMaxHint(0, 1));
        host.RegisterScriptParameter("intensity");
        host.RegisterScriptParameter("radius");
        break;
      case BloomMember::kBloom:
        SetDefault("step", value::Value(step_));
        SetDefault("luminace", value::Value(maths::vector1{threshold_}));
        SetDefault("combineweight", value::Value(weights_));
        for (const char* field : {"step", "luminace", "combineweight"}) host.RegisterScriptParameter(field);
        break;
      case BloomMember::kCustom:
        empty_ = std::make_shared<tamrixcore::TextureEntity>();
        SetDefault("bloomtex", value::Value(empty_));
        SetDefault("step", value::Value(step_));
        SetDefault("combineweight", value::Value(weights_));
        for (const char* field : {"bloomtex", "step", "combineweight"}) host.RegisterScriptParameter(field);
        break;
    }
    return queue;
  }

  void Resizeview(maths::vector2 size) override { quarter_ = size / 4.0f; }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) return;
    UpdateParameters();
    const auto [rt1, rt2, rt3, rt4] = targets_;
    if (member_ == BloomMember::kCustom) {
      BindGlowSource();
    } else {
      Bind(kBright, member_ == BloomMember::kTEbloom ? mainTexSlot_ : diffuseSlot_, scene);
      Draw(context, kBright, rt1);
      Bind(kAcross, diffuseSlot_, rt1);
    }
    BlurPair(context, rt2, rt1);
    Bind(kAcross, diffuseSlot_, rt1);
    BlurPair(context, rt2, rt1);
    Bind(kAcross, diffuseSlot_, rt1);
    BlurPair(context, rt3, rt4);
    Bind(kCombine, diffuseSlot_, scene);
    Bind(kCombine, glossinessSlot_, rt4);
    Draw(context, kCombine, output);
  }

 private:
  enum Material { kBright, kAcross, kDown, kCombine };

  void UpdateParameters() {
    EffectHost& host = Host();
    const maths::vector2 step = fields_.Vector2(host, "step", step_);
    const float qw = quarter_.x > 0.0f ? quarter_.x : 1.0f, qh = quarter_.y > 0.0f ? quarter_.y : 1.0f;
    host.SetParameter(materials_[kAcross], stepSlot_, gpu::UniformValue(maths::vector2(step.x / qw, 0.0f)));
    host.SetParameter(materials_[kDown], stepSlot_, gpu::UniformValue(maths::vector2(0.0f, step.y / qh)));
    if (member_ == BloomMember::kTEbloom) {
      const float sigma = fields_.Scalar(host, "radius", radius_);
      for (Material blur : {kAcross, kDown})
        host.SetParameter(materials_[blur], sigmaSlot_, gpu::UniformValue(sigma));
      host.SetParameter(materials_[kBright], modeSlot_,
                        gpu::UniformValue(fields_.Scalar(host, "bloomMode", mode_)));
      const maths::vector4 colour = fields_.Vector4(host, "bloomcolor", colour_);
      host.SetParameter(materials_[kBright], colourSlot_, gpu::UniformValue(maths::vector3(colour)));
      host.SetParameter(materials_[kBright], thresholdSlot_,
                        gpu::UniformValue(fields_.Scalar(host, "luminance", threshold_)));
      host.SetParameter(
          materials_[kCombine], weightSlot_,
          gpu::UniformValue(maths::vector2(1.0f, fields_.Scalar(host, "intensity", intensity_))));
      return;
    }
    if (member_ == BloomMember::kBloom)
      host.SetParameter(materials_[kBright], thresholdSlot_,
                        gpu::UniformValue(fields_.Scalar(host, "luminace", threshold_)));
    host.SetParameter(materials_[kCombine], weightSlot_,
                      gpu::UniformValue(fields_.Vector2(host, "combineweight", weights_)));
  }

  void Draw(gpu::RenderContext& context, Material material, gpu::RenderTargetHandle target) {
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
    context.Draw(quads_[material], materials_[material]);
    context.EndRenderPass();
  }

  void Bind(Material material, int slot, gpu::RenderTargetHandle colourOf) {
    Host().SetParameter(materials_[material], slot,
                        gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
  }

  // The across material (its input bound) into `between`, then the down material from there into `into`.
  void BlurPair(gpu::RenderContext& context, gpu::RenderTargetHandle between, gpu::RenderTargetHandle into) {
    Draw(context, kAcross, between);
    Bind(kDown, diffuseSlot_, between);
    Draw(context, kDown, into);
  }

  void BindGlowSource() {
    EffectHost& host = Host();
    const value::Value field = Field("bloomtex");
    if (auto texture = field.asHandleOf<tamrixcore::TextureEntity>()) {
      toldBloomtex_ = false;
      host.SetParameter(materials_[kAcross], diffuseSlot_, field);
      return;
    }
    if (!toldBloomtex_) {
      corelib::LogWarning("post effect " + host.Entity().GetName() +
                          ": bloomtex holds no texture; the glow is drawn from none");
      toldBloomtex_ = true;
    }
    host.SetParameter(materials_[kAcross], diffuseSlot_, value::Value(empty_));
  }

  BloomMember member_;
  std::array<gpu::MaterialHandle, 4> materials_{};
  std::array<gpu::RenderObject, 4> quads_{};
  std::array<gpu::RenderTargetHandle, 4> targets_{};
  bool ready_ = false;
  maths::vector2 quarter_{1.0f, 1.0f};
  int diffuseSlot_ = 0, glossinessSlot_ = 0, mainTexSlot_ = 0, modeSlot_ = 0, colourSlot_ = 0,
      thresholdSlot_ = 0;
  int weightSlot_ = 0, stepSlot_ = 0, sigmaSlot_ = 0;
  float mode_ = 1.0f, threshold_ = 0.6f, intensity_ = 1.0f, radius_ = 2.0f;
  maths::vector4 colour_{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector2 step_{1.0f, 1.0f}, weights_{1.0f, 2.0f};
  tamrixcore::TexturePtr empty_;
  KeptFields fields_;
  bool toldBloomtex_ = false;
};

}  // namespace

void AddChainBlooms(EffectRegistrar& effects) {
  effects.Add<ChainBloom>("TEbloom", BloomMember::kTEbloom);
  effects.Add<ChainBloom>("bloom", BloomMember::kBloom);
  effects.Add<ChainBloom>("custom_bloom", BloomMember::kCustom);
}

}  // namespace glimmora::posteffect
