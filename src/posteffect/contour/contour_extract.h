#pragma once
// "contour_extract" (queue 100): turns a soft mask (the red channel of Scene) into a band along its
// edge. It works at half the view size in the four shared scratch targets ST_SWAP_A to ST_SWAP_D
// (remade at the next Process when the view's half differs from the size they were made at) and
// draws 17 to 33 passes a frame, all of the one full-screen quad:
//
//   A  smoothing, 8 passes: Gaussian X, Y, contoursmooth1, X, Y, contoursmooth2, X, Y into maskRt;
//   B  the outer boundary into outRt: "outexpendstep" o >= 0 dilates by o/5 and then o texels (four
//      passes), o < 0 erodes with ERODE_STEP -10 o (two passes);
//   C  the inner boundary, the same by "inexpendstep", back into maskRt;
//   D  both boundaries softened by one Gaussian pair each (4 passes);
//   E  the band between them (contourextract), into Output unless a later stage follows;
//   F  feather ("blurstep" b > 0, or a glow): Gaussian pairs in their feathering mode (FLAG -1) at
//      b/3 and then b/10 working texels, 6 passes;
//   G  glow ("glowstep" g > 0): glow pairs of WIDTH 3, 7, 3 at 0.1 g, 0.05 g and 1 texel, 6 passes.
//
// A negative "blurstep" or "glowstep" counts as 0, so the frame always ends in one pass into
// Output. "smoothstep" (1) is published and kept; no pass reads it. Fields written with a value of
// another kind keep the last good value (logged once).
#include <array>

#include "posteffect/effect.h"
#include "posteffect/kept_fields.h"

namespace glimmora::posteffect {

class ContourExtract : public SceneEffect {
 public:
  static constexpr int kQueue = 100;
  static constexpr float kRatio = 2.0f;
  static constexpr const char* kGaussianMaterial = "comm:documents/contour_line/gaussianblur.material";
  static constexpr const char* kSmooth1Material = "comm:documents/contour_line/contoursmooth1.material";
  static constexpr const char* kSmooth2Material = "comm:documents/contour_line/contoursmooth2.material";
  static constexpr const char* kExtractMaterial = "comm:documents/contour_line/contourextract.material";
  static constexpr const char* kErodeMaterial = "comm:documents/contour_line/erode.material";
  static constexpr const char* kDilateXMaterial = "comm:documents/contour_line/dilate_circle_x.material";
  static constexpr const char* kDilateYMaterial = "comm:documents/contour_line/dilate_circle_y.material";
  static constexpr const char* kGlowMaterial = "comm:documents/contour_line/glow.material";

  explicit ContourExtract(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override { targetsize = size / ratio; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  struct Fields {
    float blur = 0.0f, inner = 0.0f, outer = 0.0f, glow = 0.0f;
  };
  Fields ReadFields();
  // Step 0 of a frame: the smoothing steps and sizes, and the targets when the working size moved.
  void Updateparameters();
  // The four targets at the working size (remembered in targetsize_bk).
  void UpdateResFBOs();
  // One pass: the colour of `from` into TEXTURE_DIFFUSE, the material drawn into `into`.
  void Pass(gpu::MaterialHandle material, gpu::RenderTargetHandle from, gpu::RenderTargetHandle into);
  void Smooth(gpu::RenderTargetHandle scene);
  // A boundary of `mask` moved by `move` texels, its last pass into `into`.
  void Boundary(float move, gpu::RenderTargetHandle into);
  void Soften(gpu::RenderTargetHandle boundary);
  void blur(gpu::RenderTargetHandle last, float width);
  void glow(gpu::RenderTargetHandle last, float width);
  void Pair(gpu::MaterialHandle x, gpu::MaterialHandle y, int slot, maths::vector2 step);
  void Write(gpu::MaterialHandle material, int slot, const gpu::UniformValue& value);

  float ratio = kRatio;
  maths::vector2 targetsize{1.0f};
  maths::vector2 targetsize_bk{0.0f};
  int gaussianStep_ = 0, flag_ = 0, erodeStep_ = 0, dilateStep_ = 0, inputSize_ = 0, width_ = 0, innerIn_ = 0,
      outerIn_ = 0, diffuse_ = 0;
  gpu::RenderObject RenderObj;
  gpu::MaterialHandle RoGuassX, RoGuassY, p1, p2, p4, ErodeX, ErodeY, DilateX, DilateY, GlowX, GlowY;
  gpu::RenderTargetHandle Rt1, Rt2, outRt, maskRt;
  gpu::RenderContext* context_ = nullptr;  // during Process
  bool ready_ = false;
  Fields last_;
  KeptFields kept_;
};

}  // namespace glimmora::posteffect
