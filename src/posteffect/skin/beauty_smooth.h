#pragma once
// "scrs:beauty/beauty_smooth" (queue 100, field `queue`): smoothing through a blurred high pass, in
// the push form. Every frame: the scene blurred into ST_SWAP_A, its high pass (scene - blur + 0.5)
// into ST_SWAP_B, that blurred into ST_SWAP_C, then Output blends the scene towards the blur where
// the blurred high pass is near mid grey (grain), weighted by `intensity` (a number, 1.0) and the
// mask image "docs:beauty/yuvdst.png"; edges, whose high pass survives the blur, are kept.
// GAUSSIAN_STEP of the blur is `Stepsize1` (5, 5) pixels over the view size, again on a resize.
#include <optional>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kBeautySmoothScript = "scrs:beauty/beauty_smooth";

class BeautySmooth : public SceneEffect {
 public:
  explicit BeautySmooth(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  static constexpr maths::vector2 Stepsize1{5.0f, 5.0f};

 private:
  void WriteStep();
  void Draw(gpu::RenderContext& context, const gpu::RenderObject& object, gpu::RenderTargetHandle input,
            gpu::RenderTargetHandle target);

  gpu::RenderObject blur_;
  gpu::RenderObject highPass_;
  gpu::RenderObject blend_;
  gpu::RenderTargetHandle blurred_;
  gpu::RenderTargetHandle detail_;
  gpu::RenderTargetHandle blurredDetail_;
  tamrixcore::TexturePtr mask_;
  maths::vector2 size_{0.0f, 0.0f};
  float intensity_ = 1.0f;
  int stepSlot_ = 0;
  int originSlot_ = 0;
  int blurSlot_ = 0;
  int maskSlot_ = 0;
  int intensitySlot_ = 0;
  int diffuseSlot_ = 0;
};

}  // namespace glimmora::posteffect
