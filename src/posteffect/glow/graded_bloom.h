#pragma once
// "advancedbloom_upSample_zelk" (queue 310, field `Queue`): a floating-point bloom over a four-level
// pyramid, graded through a strip look-up texture, with a vignette and a last linear-to-gamma step.
// Thirteen passes a frame, (w, h) = `fbosize`, every target PF_RG11B10FLOAT:
//
//   1      the working image of Scene, full size (prefilterRT);
//   2      down to 1/2 with the tuning Params = (bloomSoftKnee, bloomClamp, bloomThreshold,
//          bloomUserIntensity);
//   3..8   three stages k = 2, 3, 4: down-sampling level k-1 into level k, then blurring level k into
//          its blur target, SourceTex_TexelSize = (the fixed step of the stage, the input's size);
//   9..11  the up chain from the two smallest blurred levels, the blurred quarter and the unblurred
//          half, ending at 1/2;
//   12     bloom over the working image, graded by _InternalLut (Lut_Params), the vignette;
//   13     into Output, linear to gamma while `enablelinear2gamma` holds.
//
// The steps of stages 2..4 are constants (downSampleParas, blurParas), not the view's. The look-up
// texture (`LutTexEntity`, the cel strip loaded at Initialize) is bound only when it differs from
// the one bound last (`LastLutTexEntity`); an absent or unreadable one leaves the last bound.
#include <array>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

class GradedBloom final : public SceneEffect {
 public:
  explicit GradedBloom(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  enum Material { kPrefilter, kDownSampleAndTune, kDownSample, kBlur, kUpSample, kBloomLut, kFinal };
  void InitializePrefilter(EffectHost& host, maths::vector2 size);
  void InitializeDownSampleBlur(EffectHost& host, maths::vector2 size);
  void InitializeBloomLut(EffectHost& host, maths::vector2 size);
  void InitializeFinal(EffectHost& host);
  void MakeMaterial(EffectHost& host, Material material);
  template <class SetValues>
  void Pass(gpu::RenderContext& context, gpu::RenderTargetHandle target, Material material, SetValues set);
  void SetTexture(Material material, int slot, gpu::RenderTargetHandle colourOf);
  void BindLookUp();

  std::array<QuadPass, 7> passes_{};  // one a material
  gpu::RenderTargetHandle prefilter_, bloomLut_;
  std::array<gpu::RenderTargetHandle, 4> downSample_{};  // 1/2 .. 1/16
  std::array<gpu::RenderTargetHandle, 3> blur_{};        // 1/4 .. 1/16
  std::array<gpu::RenderTargetHandle, 3> upSample_{};    // 1/2 .. 1/8
  tamrixcore::TexturePtr lastLut_;
  TextureField lut_;
  bool ready_ = false;
  maths::vector2 fbosize_{1.0f, 1.0f};
  maths::vector4 tuning_{0.5675f, 65472.0f, 0.69207f, 0.34604f};
  float bloomIntensity_ = 1.0f, vignetteIntensity_ = 0.0f, vignetteRoundness_ = 1.0f;
  maths::vector3 bloomColor_{1.09732f, 0.97371f, 0.97371f}, vignetteColor_{0.0f, 0.0f, 0.0f};
  maths::vector4 lutParas_{0.00391f, 0.0625f, 15.0f, 1.07177f};
  maths::vector2 vignetteCenter_{0.5f, 0.5f};
  bool fastMode_ = false, vignetteEnable_ = false, linearToGamma_ = true;
  std::array<float, 4> knobs_{};  // the four tuning fields as last read
  int sourceSlot_ = 0, paramsSlot_ = 0, lowMipSlot_ = 0, texelSlot_ = 0, bloomSlot_ = 0, lutSlot_ = 0;
  int bloomParamsSlot_ = 0, rgbmSlot_ = 0, lutParamsSlot_ = 0, vignette1Slot_ = 0, vignette2Slot_ = 0;
  int sourceSizeSlot_ = 0, linearToGammaSlot_ = 0;
  KeptFields fields_;
};

}  // namespace glimmora::posteffect
