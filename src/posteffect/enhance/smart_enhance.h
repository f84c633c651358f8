#pragma once
// "smart_enhance" (object `SmartEnhance`, queue 100, field `Queue`): local tone and colour enhancement
// by block histograms (docs/formats.md, "Smart enhancement"). Three passes a frame:
//
//   histograms  Original, sampled at the processing size, into `fbo_luma_histogram`: each 16 x 16
//               block of the processing image owns a 16 x 16-texel tile of luminance counts;
//   tables      from each block's tile, a curve per channel (S-curve about the block's median, gamma,
//               linear shadows) into the same tile of `fbo_rgb_lut`;
//   apply       Scene mapped through the tables of its blocks (bilinear between neighbours) with the
//               saturation gain, inside the share `split_ratio` from the left edge (`split_direction`
//               0) or the top (1), into Output; elsewhere Scene unchanged.
//
// The processing size is the view limited to `max_frame_width` (54, 108 or 540 by `model_level`
// below 1, below 2, else), the height keeping the aspect; the histogram size rounds it up to whole
// tiles. The sixteen published fields (registered in order, no hint) keep `_bak` copies; at each
// Process a field that differs from its copy is sent to its material (the twelve curve vectors to the
// table material, the three apply numbers to the apply material), a changed `model_level` renews
// the sizes and both targets. `sigma_rgb` defaults by the runtime flag "_PLATFORM_IOS", read once.
#include <array>
#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class SmartEnhance final : public Effect {
 public:
  static constexpr int kQueue = 100;
  static constexpr int kTile = 16;

  explicit SmartEnhance(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  // The statistics read Original; nothing draws into it.
  gpu::EffectAccess Access() const override { return {true, false, false}; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // The processing width limit of a model level; the processing size of a view under a limit; the
  // histogram size of a processing size.
  static float MaxFrameWidth(float level);
  static maths::vector2 ProcessingSize(maths::vector2 view, float maxWidth);
  static maths::vector2 HistogramSize(maths::vector2 processing);

  maths::vector2 ProcFrameSize() const { return procFrameSize_; }
  maths::vector2 HistogramSizeNow() const { return histogramSize_; }
  gpu::RenderTargetHandle LumaHistogram() const { return histogram_; }
  gpu::RenderTargetHandle RgbLut() const { return lut_; }

 private:
  enum Step { kHistogram, kTable, kApply };
  void UpdateMaxFrameWidth();
  void DeriveSizes();
  void CreateFBOs(EffectHost& host);
  void SetSizes();
  void UpdateRenderParameters();
  void BackupStates();
  void Pass(gpu::RenderContext& context, Step step, gpu::RenderTargetHandle target);

  std::array<QuadPass, 3> passes_{};  // one a step
  gpu::RenderTargetHandle histogram_, lut_;
  maths::vector2 blockSize_{16.0f, 16.0f};
  maths::vector2 size_{1.0f, 1.0f}, procFrameSize_{1.0f, 1.0f}, histogramSize_{16.0f, 16.0f};
  float maxFrameWidth_ = 540.0f;
  float modelLevel_ = 2.0f;
  std::array<maths::vector3, 12> curves_{};  // the last good value of each curve field
  std::array<float, 3> applied_{};           // saturation_gain, split_direction, split_ratio
  int frameSizeSlot_ = 0, blockSizeSlot_ = 0, histogramSizeSlot_ = 0, curFrameSlot_ = 0, histogramSlot_ = 0;
  int rgbLutSlot_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
