#pragma once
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
#include <array>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class ShineLight : public SceneEffect {
 public:
  static constexpr int kQueue = 100;
  static constexpr int kBlurCount = 3;

  explicit ShineLight(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 protected:
  // The materials whose POST_EFFECT_ALPHA the alpha variant turns off.
  std::array<gpu::MaterialHandle, 3> AlphaMaterials() const {
    return {grey_.material, volume_.material, blend_.material};
  }
  int AlphaSlot() const { return alphaSlot_; }

 private:
  void InitGreyPass(EffectHost& host, maths::vector2 size);
  void InitBlurPass(EffectHost& host, maths::vector2 size);
  void InitVolumnPass(EffectHost& host, maths::vector2 size);
  void InitBlendPass(EffectHost& host, maths::vector2 size);
  void SetOffsets(maths::vector2 size);
  void DrawGreyPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene);
  void DrawBlurPass(gpu::RenderContext& context);
  void DrawVolumnPass(gpu::RenderContext& context);
  void DrawBlendPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                     gpu::RenderTargetHandle output);
  gpu::UniformValue Colour(gpu::RenderTargetHandle target);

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

// "shinelight_alpha": shinelight with POST_EFFECT_ALPHA 0 on its threshold, volume and blend
// materials; the same queue.
class ShineLightAlpha final : public ShineLight {
 public:
  explicit ShineLightAlpha(const EffectServices& services) : ShineLight(services) {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
};

}  // namespace glimmora::posteffect
