#pragma once
// "contour_extract" (queue 100): turns the camera's image, read as a mask (its red channel), into a
// band along the mask's edge. Published fields: "smoothstep" (1: the width of the smooth step the
// mask is read through, 0 hard), "inexpendstep" and "outexpendstep" (0: the two radii the mask is
// grown by, in hundredths of the picture's smaller side, a negative one shrinks it), "blurstep" (0:
// the radius in picture pixels the band is softened over) and "glowstep" (0: the radius in picture
// pixels of the glow around the band). A frame:
//
//   band   at half the view size: |grown(outexpendstep) - grown(inexpendstep)| in all channels;
//   feather into Output: the band softened by "blurstep", plus half its glow within "glowstep".
#include "posteffect/effect.h"

namespace glimmora::posteffect {

class ContourExtract : public Effect {
 public:
  static constexpr int kQueue = 100;
  static constexpr const char* kBandMaterial = "comm:documents/contour_line/contour_band.material";
  static constexpr const char* kFeatherMaterial = "comm:documents/contour_line/contour_feather_glow.material";

  explicit ContourExtract(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { size_ = size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return kSceneOnly; }

 private:
  float Number(std::string_view name, float fallback) const;

  gpu::MaterialHandle band_;
  gpu::MaterialHandle feather_;
  gpu::RenderObject quad_;
  gpu::RenderTargetHandle half_;
  maths::vector2 size_{1.0f};
  int maskSlot_ = 0, bandSlot_ = 0, texelSlot_ = 0, stepsSlot_ = 0, smoothSlot_ = 0;
};

}  // namespace glimmora::posteffect
