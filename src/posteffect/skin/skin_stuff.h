#pragma once
// "skin_stuff" (queue 310): covers the face parts its caller flags with skin. Every frame the scene
// is median-filtered (horizontally by 11 then 4 pixels, vertically alike) and smoothed into the
// foreground F, and smoothed twice (range sigma 0.3, then 0.05) into the background B; then each
// flagged part, in the order LE, RE, LB, RB, NS, MH, FC, composites skin from F inside its mask over
// the composite so far, and the result is copied into Output. With no part flagged the output is B.
//
// Fields, written by name (none is published): for each part code C `stuffC` (false), `maskC` (an
// empty 4 x 4 texture), `maskMatC` (the identity: a frame texture coordinate (u, v, 1) times it is
// the coordinate in the mask), `refRect1C` to `refRect4C` ((0, 0, 1, 1): x, y, width, height as
// fractions of the detection image, y down from the top); `bgSize` ((4, 4), the detection size).
// A field of another kind leaves the last good value in use.
#include <array>
#include <optional>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"
#include "posteffect/skin/skin_passes.h"

namespace glimmora::posteffect {

// The part codes in the order the parts are filled.
inline constexpr std::array<std::string_view, 7> kSkinPartCodes = {"LE", "RE", "LB", "RB", "NS", "MH", "FC"};

class SkinStuff : public SceneEffect {
 public:
  explicit SkinStuff(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  struct Part {
    maths::Matrix33 maskMat{1.0f};
    std::array<maths::vector4, 4> refRects{};
  };

  void _InitParameters();
  void _CreateRenderTargets(maths::vector2 size);
  gpu::RenderTargetHandle _CreateRenderTarget(maths::vector2 size);
  void _SwapPreProcRT() { std::swap(rtPreProc1, rtPreProc2); }
  void _SwapProcRT() { std::swap(rtProc1, rtProc2); }

  void Median(gpu::RenderContext& context, gpu::RenderTargetHandle input, float angle, float length);
  void Smooth(gpu::RenderContext& context, gpu::RenderTargetHandle input, gpu::RenderTargetHandle target,
              float sigma);
  void Fill(gpu::RenderContext& context, size_t part);

  RenderBlit roBlit;
  RenderStuff roStuff;
  RenderSmooth roSmooth;
  RenderMedian roMedian;
  gpu::RenderTargetHandle rtPreProc1;
  gpu::RenderTargetHandle rtPreProc2;
  gpu::RenderTargetHandle rtProc1;
  gpu::RenderTargetHandle rtProc2;
  tamrixcore::TexturePtr emptyMask_;
  std::array<Part, kSkinPartCodes.size()> parts_{};
  maths::vector2 bgSize_{4.0f, 4.0f};
  bool ready_ = false;
};

}  // namespace glimmora::posteffect
