#pragma once
// "rgbseperate" (queue 320 in `Queue`) and "rgbseperate_alpha": each colour channel read from the
// picture at its own coordinate, centre-relative: uv' = (uv - 0.5) * Scale + 0.5 + Offset, with
// `ScaleR/G/B` (default (1, 1)) and `OffsetR/G/B` (default (0, 0)) in texture coordinates. `UseBorder`
// (default (1, 1)) says per axis whether a sample outside the picture is transparent black (1) or
// follows the picture's wrap (0). The unpublished `WrapS` and `WrapT` (TW_CLAMP_TO_BORDER from the
// start) are the picture's wraps during the draw; the picture gets its own wraps back after the pass.
// All seven uniforms are rewritten from the fields every frame.
#include <array>

#include "posteffect/alpha_after_initialize.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class RgbSeparate : public SceneEffect {
 public:
  explicit RgbSeparate(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // Each writes the two components of its field.
  void SetScaleR(float x, float y) { SetChannelField(0, x, y); }
  void SetScaleG(float x, float y) { SetChannelField(1, x, y); }
  void SetScaleB(float x, float y) { SetChannelField(2, x, y); }
  void SetOffsetR(float x, float y) { SetChannelField(3, x, y); }
  void SetOffsetG(float x, float y) { SetChannelField(4, x, y); }
  void SetOffsetB(float x, float y) { SetChannelField(5, x, y); }
  // Keeps the wraps the picture is drawn with; an axis clamped to the border uses the border.
  void SetWrap(tamrixcore::TextureWrap horizontal, tamrixcore::TextureWrap vertical);

 protected:
  gpu::MaterialHandle Material() const { return pass_.material; }
  void SetAlpha(EffectHost& host, float alpha);

 private:
  struct Vector {
    const char* field;
    const char* uniform;
    maths::vector2 value;
    int slot = 0;
  };
  void SetChannelField(size_t index, float x, float y);
  void WriteUniforms();
  tamrixcore::TextureWrap WrapField(const char* name) const;

  // The six channel fields (scales, then offsets) and UseBorder last.
  std::array<Vector, 7> vectors_{{{"ScaleR", "UNIFORM_SCALE_R", {1, 1}},
                                  {"ScaleG", "UNIFORM_SCALE_G", {1, 1}},
                                  {"ScaleB", "UNIFORM_SCALE_B", {1, 1}},
                                  {"OffsetR", "UNIFORM_OFFSET_R", {0, 0}},
                                  {"OffsetG", "UNIFORM_OFFSET_G", {0, 0}},
                                  {"OffsetB", "UNIFORM_OFFSET_B", {0, 0}},
                                  {"UseBorder", "UNIFORM_USE_BORDER", {1, 1}}}};
  QuadPass pass_;
  int screenSlot_ = 0;
  int alphaSlot_ = 0;
};

using RgbSeparateAlpha = AlphaAfterInitialize<RgbSeparate>;

}  // namespace glimmora::posteffect
