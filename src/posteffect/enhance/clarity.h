#pragma once
// "clear" (object `clear`, queue 320, field `Queue`): raises the clarity of the frame (docs/formats.md,
// "Clarity"). At a third of the view: a vertical blur of Scene into `blurRT` (ST_SWAP_A), the edge
// image of Scene against that blur blurred across into `edgeRT` (B), the edge image blurred down into
// `alphaRT1` (C) and across into `alphaRT2` (D); at full size the fuse of Scene with the blurred edge
// image into Output. Targets are made at `downsamplesize` (w/3, h/3) once and pinned; `UpdateSize`
// (Initialize, Resizeview) renews the offsets: hOffset 1/(h/3), wOffset 1/(w/3), hOffset2 1/h,
// wOffset2 1/w, all sent as one-component values. Fields (plain numbers, published, no hint):
// `blurAlpha_params` 0.6, `sharpen_params` 0.05, `smoothScaleFactor_params` 1.0, sent to the fuse every
// frame. Material paths are resolved with the file service's PathAssembly.
#include <array>

#include "platform/corelib/file_system.h"
#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class Clarity final : public AssembledPassesEffect<5> {
 public:
  static constexpr int kQueue = 320;

  using AssembledPassesEffect::AssembledPassesEffect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { UpdateSize(size); }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  struct Offsets {
    maths::vector2 size, downsample;
    float hOffset = 0, wOffset = 0, hOffset2 = 0, wOffset2 = 0;
  };
  static Offsets OffsetsOf(maths::vector2 size);
  const Offsets& Current() const { return offsets_; }

 private:
  enum Instance { kBlur, kEdge, kAlpha1, kAlpha2, kFuse };
  void UpdateSize(maths::vector2 size);
  void Pass(gpu::RenderContext& context, Instance instance, gpu::RenderTargetHandle target);
  void Set(Instance instance, std::string_view name, float value);
  void Set(Instance instance, std::string_view name, gpu::RenderTargetHandle colourOf);
  void PushFields();

  std::array<gpu::RenderTargetHandle, 4> targets_{};
  Offsets offsets_;
  float blurAlpha_ = 0.6f, sharpen_ = 0.05f, smoothScale_ = 1.0f;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
