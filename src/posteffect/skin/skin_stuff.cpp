#include "posteffect/skin/skin_stuff.h"

#include <string>

#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

namespace {

constexpr int kQueue = 310;
constexpr maths::vector4 kWholeImage{0.0f, 0.0f, 1.0f, 1.0f};

std::string PartField(std::string_view field, std::string_view code) {
  return std::string(field) + std::string(code);
}

std::string RectField(int rect, std::string_view code) {
  return "refRect" + std::to_string(rect + 1) + std::string(code);
}

}  // namespace

std::optional<int> SkinStuff::Initialize(EffectHost& host, maths::vector2 size) {
  emptyMask_ = host.CreateEmptyTexture({4.0f, 4.0f});
  _InitParameters();
  _CreateRenderTargets(size);
  // A material that cannot be read is logged by the host with its path; the effect then draws
  // nothing and the scene passes through.
  const bool blit = roBlit.Create(host), stuff = roStuff.Create(host);
  const bool smooth = roSmooth.Create(host, size), median = roMedian.Create(host, size);
  ready_ = blit && stuff && smooth && median;
  return kQueue;
}

void SkinStuff::_InitParameters() {
  for (std::string_view code : kSkinPartCodes) {
    SetField(PartField("stuff", code), value::Bool(false));
    SetField(PartField("mask", code), emptyMask_ ? value::Value(emptyMask_) : value::Value());
    SetField(PartField("maskMat", code), value::Value(maths::Matrix33(1.0f)));
    for (int rect = 0; rect < 4; ++rect) SetField(RectField(rect, code), value::Value(kWholeImage));
  }
  for (Part& part : parts_) part.refRects.fill(kWholeImage);
  SetField("bgSize", value::Value(bgSize_));
}

// A private target at the view size whose colour samples transparent black outside the picture
// (the median and smoothing windows reach past the borders) and filters linearly; the host makes
// it at once, so it exists when this returns.
gpu::RenderTargetHandle SkinStuff::_CreateRenderTarget(maths::vector2 size) {
  using namespace tamrixcore;
  const RenderTargetMetadata description(RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE,
                                         maths::vector4(0.0f, 0.0f, size.x, size.y), size);
  const TextureRenderMetadata colour(ST_SWAP_UNIQUE, size, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR,
                                     TF_LINEAR, 1);
  const gpu::RenderTargetHandle target = Host().CreateRenderTarget(description, colour);
  // Replaced on every view change rather than stretched with it.
  if (target) Host().SetResizeviewFlag(target, false);
  return target;
}

void SkinStuff::_CreateRenderTargets(maths::vector2 size) {
  rtPreProc1 = _CreateRenderTarget(size);
  rtPreProc2 = _CreateRenderTarget(size);
  rtProc1 = _CreateRenderTarget(size);
  rtProc2 = _CreateRenderTarget(size);
}

void SkinStuff::Resizeview(maths::vector2 size) {
  if (!ready_) return;
  for (gpu::RenderTargetHandle target : {rtPreProc1, rtPreProc2, rtProc1, rtProc2})
    Host().DiscardRenderTarget(target);
  _CreateRenderTargets(size);
  roSmooth.Resize(Host(), size);
  roMedian.Resize(Host(), size);
}

void SkinStuff::Median(gpu::RenderContext& context, gpu::RenderTargetHandle input, float angle,
                       float length) {
  if (!BeginRenderPass(context, rtPreProc2, tamrixcore::CF_COLOR)) return;
  roMedian.SetTexture(Host(), input);
  roMedian.SetStep(Host(), angle, length);
  roMedian.Draw(context);
  context.EndRenderPass();
  _SwapPreProcRT();
}

void SkinStuff::Smooth(gpu::RenderContext& context, gpu::RenderTargetHandle input,
                       gpu::RenderTargetHandle target, float sigma) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  roSmooth.SetTexture(Host(), input);
  roSmooth.SetSigmaR(Host(), sigma);
  roSmooth.Draw(context);
  context.EndRenderPass();
}

void SkinStuff::Fill(gpu::RenderContext& context, size_t index) {
  const std::string_view code = kSkinPartCodes[index];
  Part& part = parts_[index];
  if (const auto* matrix = Field(PartField("maskMat", code)).as<maths::Matrix33>()) part.maskMat = *matrix;
  for (int rect = 0; rect < 4; ++rect)
    if (auto value = Vector4Of(Field(RectField(rect, code)))) part.refRects[rect] = *value;
  // A texture or a render target of the engine; anything else draws with the empty mask.
  value::Value mask = Field(PartField("mask", code));
  if (!mask.asHandleOf<tamrixcore::TextureEntity>() && !mask.asHandleOf<tamrixcore::RenderTargetEntity>())
    mask = emptyMask_ ? value::Value(emptyMask_) : value::Value();

  if (!BeginRenderPass(context, rtProc1, tamrixcore::CF_COLOR)) return;
  roStuff.SetMaskMat(Host(), part.maskMat);
  roStuff.SetMaskTexture(Host(), mask);
  roStuff.SetRefRect(Host(), part.refRects);
  roStuff.SetBgTexture(Host(), rtProc2);
  roStuff.SetFgTexture(Host(), rtPreProc1);
  roStuff.SetBgSize(Host(), bgSize_);
  roStuff.Draw(context);
  context.EndRenderPass();
  _SwapProcRT();
}

void SkinStuff::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                        gpu::RenderTargetHandle output) {
  if (!ready_) return;
  if (auto size = Vector2Of(Field("bgSize"))) bgSize_ = *size;
  // The foreground: medians across, then down, then one smoothing; it ends in rtPreProc1.
  Median(context, scene, 0.0f, 11.0f);
  Median(context, rtPreProc1, 0.0f, 4.0f);
  Median(context, rtPreProc1, 90.0f, 11.0f);
  Median(context, rtPreProc1, 90.0f, 4.0f);
  Smooth(context, rtPreProc1, rtPreProc2, 0.3f);
  _SwapPreProcRT();
  // The background: the scene smoothed twice; it ends in rtProc2.
  Smooth(context, scene, rtProc2, 0.3f);
  Smooth(context, rtProc2, rtProc1, 0.05f);
  _SwapProcRT();
  for (size_t part = 0; part < kSkinPartCodes.size(); ++part)
    if (BoolOf(Field(PartField("stuff", kSkinPartCodes[part]))).value_or(false)) Fill(context, part);
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  roBlit.SetTexture(Host(), rtProc2);
  roBlit.Draw(context);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
