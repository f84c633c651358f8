#include "posteffect/antialias/fxaa.h"

#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

constexpr std::string_view kFxaaMaterial = "comm:documents/material/fxaa.material";
constexpr std::string_view kCopyMaterial = "comm:/documents/material/imageblit.material";

}  // namespace

std::optional<int> Fxaa::Initialize(EffectHost& host, maths::vector2 size) {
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

void Fxaa::SetOffsets(maths::vector2 size) {
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  Host().SetParameter(pass_.material, offsetsSlot_,
                      gpu::UniformValue(maths::vector2(1.0f / width, 1.0f / height)));
}

void Fxaa::Resizeview(maths::vector2 size) {
  if (pass_.material) SetOffsets(size);
}

void Fxaa::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                   gpu::RenderTargetHandle output) {
  if (pass_.material) DrawOnePass(context, Host(), pass_, diffuseSlot_, scene, output);
}

std::optional<int> FxaaVariant::Initialize(EffectHost& host, maths::vector2 size) {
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

void FxaaVariant::PushThresholds() {
  EffectHost& host = Host();
  host.SetParameter(antialias_.material, relativeSlot_,
                    gpu::UniformValue(Kept(Field("relative_threshold"), relative_, ScalarOf)));
  host.SetParameter(antialias_.material, absoluteSlot_,
                    gpu::UniformValue(Kept(Field("absolute_threshold"), absolute_, ScalarOf)));
  if (layout_.sharpness)
    host.SetParameter(antialias_.material, sharpnessSlot_,
                      gpu::UniformValue(Kept(Field("sharpness"), sharpness_, ScalarOf)));
}

void FxaaVariant::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original,
                          gpu::RenderTargetHandle, gpu::RenderTargetHandle output) {
  if (!antialias_.material) return;
  EffectHost& host = Host();
  DrawOnePass(context, host, copy_, diffuseSlot_, original, linearCopy_);
  PushThresholds();
  DrawOnePass(context, host, antialias_, diffuseSlot_, linearCopy_, output);
}

}  // namespace glimmora::posteffect
