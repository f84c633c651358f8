#include "posteffect/registered_effects.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "posteffect/alpha_after_initialize.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr const char* kGreyMaterial = "comm:documents/shaders/posteffect/shinelight.material";
constexpr const char* kBlurMaterial = "comm:documents/shaders/posteffect/shinelightblur.material";
constexpr const char* kVolumeMaterial = "comm:documents/shaders/posteffect/shinevolumnlight.material";
constexpr float kBlurRadius = 3.0f;
constexpr float kSamples = 100.0f;
constexpr float kStepPerLength = 0.005f;
constexpr float kBlendOpacity = 2.0f;

// "shinelight" (queue 100, field `Queue`): coloured light rays out of the picture's highlights.
// Nine passes a frame, each into a target of the view size (ST_SWAP_A to D, made once, pinned by
// nothing) or Output:
//
//   1      threshold  the pixels of Scene brighter than `threshold`, in their own colour, into A;
//   2..7   blur       three times: across into B (UNIFORM_OFFSET (1/width, 0)), down into C
//                     ((0, 1/height)), BLUR_RADIUS 3, read through SHINE_TEXTURE (A first, then C);
//   8      volume     the rays gathered from C towards `center` into D: UNIFORM_LIGHT_COLOR =
//                     (`rayColor` / 255) x `rayLight`, STEP = 0.005 x `rayLength`, CENTER =
//                     `center` (relative screen coordinates: origin at the centre, y up), RATIO =
//                     `rayColorRatio`, SAMPLES 100;
//   9      blend      D over Scene into Output by the blend-mode material, _BlendMode = `BlendMode`
//                     (2 adds), _BlendOpacity 2.
//
// Fields (registered in this order, no UI kind): `threshold` (vector1 0.9), `rayColor` (vector3
// (255, 255, 255)), `rayLength` (10), `center` (vector2 (0.61, -0.55)), `rayLight` (0.5),
// `rayColorRatio` (vector1 0.6), `BlendMode` (vector1 2), read every frame. POST_EFFECT_ALPHA is 1
// on the threshold, volume and blend materials; "shinelight_alpha" sets it 0 there (the blend then
// keeps the picture's alpha). A material that cannot be made leaves the effect drawing nothing, so
// the host shows Scene.
class ShineLight : public SceneEffect {
 public:
  static constexpr int kQueue = 100;
  static constexpr int kBlurCount = 3;

  explicit ShineLight(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
    InitGreyPass(host, size);
    InitBlurPass(host, size);
    InitVolumnPass(host, size);
    InitBlendPass(host);
    ready_ = grey_.material && blurX_.material && blurY_.material && volume_.material && blend_.material;
    return kQueue;
  }

  void Resizeview(maths::vector2 size) override { SetOffsets(size); }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) return;
    DrawGreyPass(context, scene);
    DrawBlurPass(context);
    DrawVolumnPass(context);
    DrawBlendPass(context, scene, output);
  }

 protected:
  // POST_EFFECT_ALPHA of the threshold, volume and blend materials (those that were made).
  void SetAlpha(EffectHost& host, float alpha) {
    for (gpu::MaterialHandle material : {grey_.material, volume_.material, blend_.material})
      if (material) host.SetParameter(material, alphaSlot_, gpu::UniformValue(alpha));
  }

 private:
  // Makes the pass's material and quad and, once they are made, writes its fixed uniforms.
  static void MakePass(EffectHost& host, QuadPass& pass, std::string_view path,
                       std::initializer_list<std::pair<int, float>> fixed) {
    if (!pass.Make(host, path)) return;
    for (const auto& [slot, value] : fixed) host.SetParameter(pass.material, slot, gpu::UniformValue(value));
  }

  void InitGreyPass(EffectHost& host, maths::vector2 size) {
    SetDefault("threshold", value::Value(maths::vector1{threshold_}));
    rgbSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "RGB_TEXTURE");
    thresholdSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "THRESHOLD");
    MakePass(host, grey_, kGreyMaterial, {{alphaSlot_, 1.0f}});
    greyRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    host.RegisterScriptParameter("threshold");
  }

  void InitBlurPass(EffectHost& host, maths::vector2 size) {
    shineSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SHINE_TEXTURE");
    radiusSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BLUR_RADIUS");
    offsetSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_OFFSET");
    MakePass(host, blurX_, kBlurMaterial, {{radiusSlot_, kBlurRadius}});
    MakePass(host, blurY_, kBlurMaterial, {{radiusSlot_, kBlurRadius}});
    SetOffsets(size);
    blurXRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    blurYRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size);
  }

  void InitVolumnPass(EffectHost& host, maths::vector2 size) {
    SetDefault("rayColor", value::Value(rayColor_));
    SetDefault("rayLength", value::Num(rayLength_));
    SetDefault("center", value::Value(center_));
    SetDefault("rayLight", value::Num(rayLight_));
    SetDefault("rayColorRatio", value::Value(maths::vector1{ratio_}));
    brightSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BRIGHT_TEXTURE");
    lightSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_LIGHT_COLOR");
    centerSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CENTER");
    samplesSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SAMPLES");
    stepSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "STEP");
    ratioSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "RATIO");
    MakePass(host, volume_, kVolumeMaterial, {{samplesSlot_, kSamples}, {alphaSlot_, 1.0f}});
    volumeRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_D, size);
    for (const char* field : {"rayColor", "rayLength", "center", "rayLight", "rayColorRatio"})
      host.RegisterScriptParameter(field);
  }

  void InitBlendPass(EffectHost& host) {
    SetDefault("BlendMode", value::Value(maths::vector1{mode_}));
    modeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendMode");
    opacitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendOpacity");
    mainSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
    blendTexSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendTex");
    MakePass(host, blend_, kBlendModeMaterial, {{opacitySlot_, kBlendOpacity}, {alphaSlot_, 1.0f}});
    host.RegisterScriptParameter("BlendMode");
  }

  void SetOffsets(maths::vector2 size) {
    const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
    if (blurX_.material)
      Host().SetParameter(blurX_.material, offsetSlot_,
                          gpu::UniformValue(maths::vector2(1.0f / width, 0.0f)));
    if (blurY_.material)
      Host().SetParameter(blurY_.material, offsetSlot_,
                          gpu::UniformValue(maths::vector2(0.0f, 1.0f / height)));
  }

  gpu::UniformValue Colour(gpu::RenderTargetHandle target) {
    return gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0));
  }

  void DrawGreyPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene) {
    EffectHost& host = Host();
    host.SetParameter(grey_.material, rgbSlot_, Colour(scene));
    host.SetParameter(grey_.material, thresholdSlot_,
                      gpu::UniformValue(fields_.Scalar(host, "threshold", threshold_)));
    grey_.Draw(context, greyRT_);
  }

  void DrawBlurPass(gpu::RenderContext& context) {
    EffectHost& host = Host();
    for (int cycle = 0; cycle < kBlurCount; ++cycle) {
      host.SetParameter(blurX_.material, shineSlot_, Colour(cycle == 0 ? greyRT_ : blurYRT_));
      blurX_.Draw(context, blurXRT_);
      host.SetParameter(blurY_.material, shineSlot_, Colour(blurXRT_));
      blurY_.Draw(context, blurYRT_);
    }
  }

  void DrawVolumnPass(gpu::RenderContext& context) {
    EffectHost& host = Host();
    const maths::vector3 colour = fields_.Vector3(host, "rayColor", rayColor_);
    const float light = fields_.Scalar(host, "rayLight", rayLight_);
    host.SetParameter(volume_.material, brightSlot_, Colour(blurYRT_));
    host.SetParameter(volume_.material, lightSlot_, gpu::UniformValue(colour / 255.0f * light));
    host.SetParameter(volume_.material, centerSlot_,
                      gpu::UniformValue(fields_.Vector2(host, "center", center_)));
    host.SetParameter(volume_.material, stepSlot_,
                      gpu::UniformValue(kStepPerLength * fields_.Scalar(host, "rayLength", rayLength_)));
    host.SetParameter(volume_.material, ratioSlot_,
                      gpu::UniformValue(fields_.Scalar(host, "rayColorRatio", ratio_)));
    volume_.Draw(context, volumeRT_);
  }

  void DrawBlendPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                     gpu::RenderTargetHandle output) {
    EffectHost& host = Host();
    host.SetParameter(blend_.material, mainSlot_, Colour(scene));
    host.SetParameter(blend_.material, blendTexSlot_, Colour(volumeRT_));
    host.SetParameter(blend_.material, modeSlot_,
                      gpu::UniformValue(fields_.Scalar(host, "BlendMode", mode_)));
    blend_.Draw(context, output);
  }

  QuadPass grey_, blurX_, blurY_, volume_, blend_;
  gpu::RenderTargetHandle greyRT_, blurXRT_, blurYRT_, volumeRT_;
  bool ready_ = false;
  int alphaSlot_ = 0, rgbSlot_ = 0, thresholdSlot_ = 0, shineSlot_ = 0, radiusSlot_ = 0, offsetSlot_ = 0;
  int brightSlot_ = 0, lightSlot_ = 0, centerSlot_ = 0, samplesSlot_ = 0, stepSlot_ = 0, ratioSlot_ = 0;
  int modeSlot_ = 0, opacitySlot_ = 0, mainSlot_ = 0, blendTexSlot_ = 0;
  // The last good value of each field.
  float threshold_ = 0.9f, rayLength_ = 10.0f, rayLight_ = 0.5f, ratio_ = 0.6f, mode_ = 2.0f;
  maths::vector3 rayColor_{255.0f, 255.0f, 255.0f};
  maths::vector2 center_{0.61f, -0.55f};
  KeptFields fields_;
};

}  // namespace

void AddShineLight(EffectRegistrar& effects) {
  effects.AddWithAlpha<ShineLight, AlphaAfterInitialize<ShineLight>>("shinelight");
}

}  // namespace glimmora::posteffect
