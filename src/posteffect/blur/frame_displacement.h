#pragma once
// "framedisp" (queue 100) and "framedisp_alpha": an overlay bent by the picture under it. Four
// stages a frame, each a pass with a colour clear:
//
//   grey       the picture (or `SourceTex` once a caller has put another texture object there) made
//              grey by `Brightness`, `Saturation` and `Contrast`, into GreyRT (ST_SWAP_A);
//   blur       n = max(ceil(`Blurriness` / 4), 1) pairs of Gaussian passes, x into GuassXRT
//              (ST_SWAP_B) then y into GuassYRT (ST_SWAP_C), with the shrinking steps of
//              step_schedule.h;
//   displace   `FrameTex` displaced by the blurred grey map, `HorizontalOffset` and `VerticalOffset`
//              its strengths, into DistRT (ST_SWAP_D);
//   blend      the displaced overlay over the picture by the blend-mode material, `BlendMode`
//              (default 2, Add) at `BlendOpacity` (default 2.0, unscaled: the filter's `strength`
//              is not read), into Output.
//
// That is 2n + 3 draws. `Source` is published without a value and never read. The variant clears
// POST_EFFECT_ALPHA on every material but the grey one.
#include <optional>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/blur/step_schedule.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class FrameDisplacement : public SceneEffect {
 public:
  explicit FrameDisplacement(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 protected:
  // POST_EFFECT_ALPHA of the displacement, both blur and the blend materials.
  void SetAlpha(EffectHost& host, float alpha);

 private:
  bool _InitGreyPass(EffectHost& host, maths::vector2 size);
  bool _InitBlurPass(EffectHost& host, maths::vector2 size);
  bool _InitDispPass(EffectHost& host, maths::vector2 size);
  bool _InitBlendPass(EffectHost& host, maths::vector2 size);
  void _DrawGreyPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene);
  void _DrawBlurPass(gpu::RenderContext& context);
  void _DrawDisplacementPass(gpu::RenderContext& context);
  void _DrawBlendPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                      gpu::RenderTargetHandle output);
  float _GetCount(float x) const { return static_cast<float>(BlurPassCount(x)); }
  void _UpdateStepsize(float scaled, int pass);

  float Scalar(const char* field, float& kept) const;

  QuadPass grey_;
  QuadPass across_;
  QuadPass down_;
  QuadPass displace_;
  QuadPass blend_;
  int alphaSlot_ = 0;
  int diffuseSlot_ = 0;
  std::optional<GaussianSteps> steps_;
  tamrixcore::TexturePtr LastSourceTex;
  tamrixcore::TexturePtr frameTex_;
  gpu::RenderTargetHandle GreyRT;
  gpu::RenderTargetHandle GuassXRT;
  gpu::RenderTargetHandle GuassYRT;
  gpu::RenderTargetHandle DistRT;
  float brightness_ = 1.0f;
  float saturation_ = 1.0f;
  float contrast_ = 1.0f;
  float blurriness_ = 1.0f;
  float vertical_ = 0.0f;
  float horizontal_ = 0.0f;
  float mode_ = 2.0f;
  float opacity_ = 2.0f;
};

class FrameDisplacementAlpha : public FrameDisplacement {
 public:
  using FrameDisplacement::FrameDisplacement;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
};

}  // namespace glimmora::posteffect
