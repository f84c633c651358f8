#pragma once
// "dither" (queue 310): overlays the tiled noise texture `noiseTexEntity` (published; default a
// texture of "comm:documents/texture/material/black.png", nearest, clamped) on the picture, shifted
// every frame by two reals of its own generator seeded with 1234 in Initialize, so every entity
// shows the same offsets from its creation on and an inactive one resumes where it stopped.
// "_Dithering_Coords" = (render width / noise width, render height / noise height, x offset,
// y offset); the noise counts as 64 x 64 until the first frame reads its real size. A texture
// written into the field is bound at the next frame.
#include "posteffect/dither/subtractive_random.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

inline constexpr std::string_view kDitherMaterial = "comm:documents/material/unity_bloom/FinalPass.material";
inline constexpr std::string_view kDefaultDitherNoise = "comm:documents/texture/material/black.png";
inline constexpr int kDitherQueue = 310;
inline constexpr std::int32_t kDitherSeed = 1234;

class Dither : public SceneEffect {
 public:
  explicit Dither(const EffectServices& services) : SceneEffect(services), random_(kDitherSeed) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { renderSize_ = size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  // The size of the noise in pixels; the last known one when the field holds no loaded texture.
  maths::vector2 NoiseSize(const tamrixcore::TexturePtr& noise);

  SubtractiveRandom random_;
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
  int noiseSlot_ = 0, mainSlot_ = 0, coordsSlot_ = 0;
  maths::vector2 renderSize_{0.0f, 0.0f}, noiseSize_{64.0f, 64.0f};
  tamrixcore::TexturePtr bound_;
};

}  // namespace glimmora::posteffect
