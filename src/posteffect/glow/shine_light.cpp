#include "posteffect/glow/shine_light.h"

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr const char* kGreyMaterial = "comm:documents/shaders/posteffect/shinelight.material";
constexpr const char* kBlurMaterial = "comm:documents/shaders/posteffect/shinelightblur.material";
constexpr const char* kVolumeMaterial = "comm:documents/shaders/posteffect/shinevolumnlight.material";
constexpr const char* kBlendMaterial = "comm:documents/shaders/posteffect/blendmode.material";
constexpr float kBlurRadius = 3.0f;
constexpr float kSamples = 100.0f;
constexpr float kStepPerLength = 0.005f;
constexpr float kBlendOpacity = 2.0f;

}  // namespace

std::optional<int> ShineLight::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
  InitGreyPass(host, size);
  InitBlurPass(host, size);
  InitVolumnPass(host, size);
  InitBlendPass(host, size);
  ready_ = grey_.material && blurX_.material && blurY_.material && volume_.material && blend_.material;
  return kQueue;
}

void ShineLight::InitGreyPass(EffectHost& host, maths::vector2 size) {
  SetDefault("threshold", value::Value(maths::vector1{threshold_}));
  rgbSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "RGB_TEXTURE");
  thresholdSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "THRESHOLD");
  grey_.Make(host, kGreyMaterial);
  if (grey_.material) host.SetParameter(grey_.material, alphaSlot_, gpu::UniformValue(1.0f));
  greyRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  host.RegisterScriptParameter("threshold");
}

void ShineLight::InitBlurPass(EffectHost& host, maths::vector2 size) {
  shineSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "SHINE_TEXTURE");
  radiusSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BLUR_RADIUS");
  offsetSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_OFFSET");
  blurX_.Make(host, kBlurMaterial);
  blurY_.Make(host, kBlurMaterial);
  for (gpu::MaterialHandle blur : {blurX_.material, blurY_.material})
    if (blur) host.SetParameter(blur, radiusSlot_, gpu::UniformValue(kBlurRadius));
  SetOffsets(size);
  blurXRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  blurYRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size);
}

void ShineLight::InitVolumnPass(EffectHost& host, maths::vector2 size) {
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
  volume_.Make(host, kVolumeMaterial);
  if (volume_.material) {
    host.SetParameter(volume_.material, samplesSlot_, gpu::UniformValue(kSamples));
    host.SetParameter(volume_.material, alphaSlot_, gpu::UniformValue(1.0f));
  }
  volumeRT_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_D, size);
  for (const char* field : {"rayColor", "rayLength", "center", "rayLight", "rayColorRatio"})
    host.RegisterScriptParameter(field);
}

void ShineLight::InitBlendPass(EffectHost& host, maths::vector2) {
  SetDefault("BlendMode", value::Value(maths::vector1{mode_}));
  modeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendMode");
  opacitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendOpacity");
  mainSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
  blendTexSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_BlendTex");
  blend_.Make(host, kBlendMaterial);
  if (blend_.material) {
    host.SetParameter(blend_.material, opacitySlot_, gpu::UniformValue(kBlendOpacity));
    host.SetParameter(blend_.material, alphaSlot_, gpu::UniformValue(1.0f));
  }
  host.RegisterScriptParameter("BlendMode");
}

void ShineLight::SetOffsets(maths::vector2 size) {
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  if (blurX_.material)
    Host().SetParameter(blurX_.material, offsetSlot_, gpu::UniformValue(maths::vector2(1.0f / width, 0.0f)));
  if (blurY_.material)
    Host().SetParameter(blurY_.material, offsetSlot_, gpu::UniformValue(maths::vector2(0.0f, 1.0f / height)));
}

void ShineLight::Resizeview(maths::vector2 size) {
  SetOffsets(size);
}

gpu::UniformValue ShineLight::Colour(gpu::RenderTargetHandle target) {
  return gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0));
}

void ShineLight::DrawGreyPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene) {
  EffectHost& host = Host();
  host.SetParameter(grey_.material, rgbSlot_, Colour(scene));
  host.SetParameter(grey_.material, thresholdSlot_,
                    gpu::UniformValue(fields_.Scalar(host, "threshold", threshold_)));
  grey_.Draw(context, greyRT_);
}

void ShineLight::DrawBlurPass(gpu::RenderContext& context) {
  EffectHost& host = Host();
  for (int cycle = 0; cycle < kBlurCount; ++cycle) {
    host.SetParameter(blurX_.material, shineSlot_, Colour(cycle == 0 ? greyRT_ : blurYRT_));
    blurX_.Draw(context, blurXRT_);
    host.SetParameter(blurY_.material, shineSlot_, Colour(blurXRT_));
    blurY_.Draw(context, blurYRT_);
  }
}

void ShineLight::DrawVolumnPass(gpu::RenderContext& context) {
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

void ShineLight::DrawBlendPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                               gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  host.SetParameter(blend_.material, mainSlot_, Colour(scene));
  host.SetParameter(blend_.material, blendTexSlot_, Colour(volumeRT_));
  host.SetParameter(blend_.material, modeSlot_, gpu::UniformValue(fields_.Scalar(host, "BlendMode", mode_)));
  blend_.Draw(context, output);
}

void ShineLight::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  if (!ready_) return;
  DrawGreyPass(context, scene);
  DrawBlurPass(context);
  DrawVolumnPass(context);
  DrawBlendPass(context, scene, output);
}

std::optional<int> ShineLightAlpha::Initialize(EffectHost& host, maths::vector2 size) {
  const std::optional<int> queue = ShineLight::Initialize(host, size);
  for (gpu::MaterialHandle material : AlphaMaterials())
    if (material) host.SetParameter(material, AlphaSlot(), gpu::UniformValue(0.0f));
  return queue;
}

}  // namespace glimmora::posteffect
