#include "posteffect/contour/contour_extract.h"

#include <algorithm>

#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> ContourExtract::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  SetField("smoothstep", value::Num(1.0));
  for (const char* name : {"blurstep", "inexpendstep", "outexpendstep", "glowstep"})
    SetField(name, value::Num(0.0));
  for (const char* name : {"smoothstep", "blurstep", "inexpendstep", "outexpendstep", "glowstep"})
    host.RegisterScriptParameter(name);
  maskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CONTOUR_MASK");
  bandSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CONTOUR_BAND");
  texelSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CONTOUR_TEXEL");
  stepsSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CONTOUR_STEPS");
  smoothSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CONTOUR_SMOOTH");
  band_ = host.CreateMaterial(kBandMaterial);
  feather_ = host.CreateMaterial(kFeatherMaterial);
  if (!band_ || !feather_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  half_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size * 0.5f);
  size_ = size;
  return kQueue;
}

float ContourExtract::Number(std::string_view name, float fallback) const {
  return ScalarOf(Field(name)).value_or(fallback);
}

void ContourExtract::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                             gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!band_ || !feather_) return;
  EffectHost& host = Host();
  const maths::vector2 view(std::max(size_.x, 1.0f), std::max(size_.y, 1.0f));
  const maths::vector2 half = view * 0.5f;
  // Radii in pixels of the pass that uses them: the band works at half size.
  const float side = std::min(view.x, view.y) / 100.0f;
  const maths::vector4 bandSteps(Number("outexpendstep", 0.0f) * side * 0.5f,
                                 Number("inexpendstep", 0.0f) * side * 0.5f, 0.0f, 0.0f);
  host.SetParameter(band_, maskSlot_, gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  host.SetParameter(band_, texelSlot_, value::Value(maths::vector2(1.0f / half.x, 1.0f / half.y)));
  host.SetParameter(band_, stepsSlot_, value::Value(bandSteps));
  host.SetParameter(band_, smoothSlot_, value::Num(Number("smoothstep", 1.0f)));
  if (BeginRenderPass(context, half_, tamrixcore::CF_COLOR)) {
    context.Draw(quad_, band_);
    context.EndRenderPass();
  }
  const maths::vector4 featherSteps(0.0f, 0.0f, std::max(Number("blurstep", 0.0f), 0.0f),
                                    std::max(Number("glowstep", 0.0f), 0.0f));
  host.SetParameter(feather_, bandSlot_,
                    gpu::UniformValue(host.GetAttachment(half_, tamrixcore::TA_COLOR_0)));
  host.SetParameter(feather_, texelSlot_, value::Value(maths::vector2(1.0f / view.x, 1.0f / view.y)));
  host.SetParameter(feather_, stepsSlot_, value::Value(featherSteps));
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  context.Draw(quad_, feather_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
