#include "posteffect/registered_effects.h"

#include <algorithm>
#include <array>

#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/kept_fields.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr const char* kFieldNames[] = {"smoothstep", "blurstep", "inexpendstep", "outexpendstep", "glowstep"};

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

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    SetField("smoothstep", value::Num(1.0));
    for (const char* name : {"blurstep", "inexpendstep", "outexpendstep", "glowstep"})
      SetField(name, value::Num(0.0));
    ratio = kRatio;
    targetsize = size / ratio;
    gaussianStep_ = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
    flag_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FLAG");
    erodeStep_ = host.NewParameterSlot(tamrixcore::UNIFORM, "ERODE_STEP");
    dilateStep_ = host.NewParameterSlot(tamrixcore::UNIFORM, "DILATE_STEP");
    inputSize_ = host.NewParameterSlot(tamrixcore::UNIFORM, "INPUTSIZE");
    width_ = host.NewParameterSlot(tamrixcore::UNIFORM, "WIDTH");
    innerIn_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE_IN");
    outerIn_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE_OUT");
    diffuse_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    RenderObj = host.CreateRenderObject();
    RoGuassX = host.CreateMaterial(kGaussianMaterial);
    RoGuassY = host.CreateMaterial(kGaussianMaterial);
    p1 = host.CreateMaterial(kSmooth1Material);
    p2 = host.CreateMaterial(kSmooth2Material);
    p4 = host.CreateMaterial(kExtractMaterial);
    ErodeX = host.CreateMaterial(kErodeMaterial);
    ErodeY = host.CreateMaterial(kErodeMaterial);
    DilateX = host.CreateMaterial(kDilateXMaterial);
    DilateY = host.CreateMaterial(kDilateYMaterial);
    GlowX = host.CreateMaterial(kGlowMaterial);
    GlowY = host.CreateMaterial(kGlowMaterial);
    // A material that cannot be read is logged by the host with its path, and the effect is not made.
    ready_ =
        RoGuassX && RoGuassY && p1 && p2 && p4 && ErodeX && ErodeY && DilateX && DilateY && GlowX && GlowY;
    if (!ready_) return std::nullopt;
    Pair(RoGuassX, RoGuassY, gaussianStep_, {1.0f / targetsize.x, 1.0f / targetsize.y});
    Write(RoGuassX, flag_, 1.0f);
    Write(RoGuassY, flag_, 1.0f);
    for (gpu::MaterialHandle m : {ErodeX, ErodeY, DilateX, DilateY, GlowX, GlowY})
      Write(m, inputSize_, targetsize);
    Pair(GlowX, GlowY, gaussianStep_, {1.0f / targetsize.x, 1.0f / targetsize.y});
    Write(GlowX, width_, 3.0f);
    Write(GlowY, width_, 3.0f);
    UpdateResFBOs();
    for (const char* name : kFieldNames) host.RegisterScriptParameter(name);
    return kQueue;
  }

  void Resizeview(maths::vector2 size) override { targetsize = size / ratio; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) return;
    context_ = &context;
    const Fields fields = ReadFields();
    // A negative feather or glow width switches its stage off, as 0 does.
    const float feather = std::max(fields.blur, 0.0f), shine = std::max(fields.glow, 0.0f);
    Updateparameters();
    Smooth(scene);
    Boundary(fields.outer, outRt);
    Boundary(fields.inner, maskRt);
    Soften(outRt);
    Soften(maskRt);
    EffectHost& host = Host();
    Write(p4, innerIn_, host.GetAttachment(maskRt, tamrixcore::TA_COLOR_0));
    Write(p4, outerIn_, host.GetAttachment(outRt, tamrixcore::TA_COLOR_0));
    const bool feathered = feather > 0.0f || shine > 0.0f;
    if (BeginRenderPass(context, feathered ? Rt1 : output, tamrixcore::CF_COLOR)) {
      context.Draw(RenderObj, p4);
      context.EndRenderPass();
    }
    if (feathered) blur(shine > 0.0f ? Rt1 : output, feather);
    if (shine > 0.0f) glow(output, shine);
    context_ = nullptr;
  }

 private:
  struct Fields {
    float blur = 0.0f, inner = 0.0f, outer = 0.0f, glow = 0.0f;
  };
  Fields ReadFields() {
    EffectHost& host = Host();
    return {kept_.Scalar(host, "blurstep", last_.blur), kept_.Scalar(host, "inexpendstep", last_.inner),
            kept_.Scalar(host, "outexpendstep", last_.outer), kept_.Scalar(host, "glowstep", last_.glow)};
  }

  // Step 0 of a frame: the smoothing steps and sizes, and the targets when the working size moved.
  void Updateparameters() {
    Pair(RoGuassX, RoGuassY, gaussianStep_, {1.0f / targetsize.x, 1.0f / targetsize.y});
    for (gpu::MaterialHandle m : {ErodeX, ErodeY, DilateX, DilateY, GlowX, GlowY})
      Write(m, inputSize_, targetsize);
    if (targetsize != targetsize_bk) UpdateResFBOs();
  }

  // The four targets at the working size (remembered in targetsize_bk).
  void UpdateResFBOs() {
    EffectHost& host = Host();
    for (gpu::RenderTargetHandle* target : {&Rt1, &Rt2, &outRt, &maskRt})
      if (*target) host.DiscardRenderTarget(*target);
    const std::array<std::pair<gpu::RenderTargetHandle*, tamrixcore::SwapTag>, 4> targets = {{
        {&Rt1, tamrixcore::ST_SWAP_A},
        {&Rt2, tamrixcore::ST_SWAP_B},
        {&outRt, tamrixcore::ST_SWAP_C},
        {&maskRt, tamrixcore::ST_SWAP_D},
    }};
    for (const auto& [target, tag] : targets) {
      *target = host.CreateRenderTarget(tag, targetsize);
      // The effect follows the view itself, at its next Process.
      if (*target) host.SetResizeviewFlag(*target, false);
    }
    targetsize_bk = targetsize;
  }

  // One pass: the colour of `from` into TEXTURE_DIFFUSE, the material drawn into `into`.
  void Pass(gpu::MaterialHandle material, gpu::RenderTargetHandle from, gpu::RenderTargetHandle into) {
    EffectHost& host = Host();
    Write(material, diffuse_, host.GetAttachment(from, tamrixcore::TA_COLOR_0));
    if (!BeginRenderPass(*context_, into, tamrixcore::CF_COLOR)) return;
    context_->Draw(RenderObj, material);
    context_->EndRenderPass();
  }

  // A separable pair: `x` from `from` into `between`, then `y` from there into `into`.
  void PassPair(gpu::MaterialHandle x, gpu::MaterialHandle y, gpu::RenderTargetHandle from,
                gpu::RenderTargetHandle between, gpu::RenderTargetHandle into) {
    Pass(x, from, between);
    Pass(y, between, into);
  }

  void Smooth(gpu::RenderTargetHandle scene) {
    PassPair(RoGuassX, RoGuassY, scene, Rt1, Rt2);
    Pass(p1, Rt2, Rt1);
    PassPair(RoGuassX, RoGuassY, Rt1, Rt2, Rt1);
    Pass(p2, Rt1, Rt2);
    PassPair(RoGuassX, RoGuassY, Rt2, Rt1, maskRt);
  }

  // A boundary of `mask` moved by `move` texels, its last pass into `into`.
  void Boundary(float move, gpu::RenderTargetHandle into) {
    if (move >= 0.0f) {
      Pair(DilateX, DilateY, dilateStep_, {move / 5.0f, move / 5.0f});
      PassPair(DilateX, DilateY, maskRt, Rt1, Rt2);
      Pair(DilateX, DilateY, dilateStep_, {move, move});
      PassPair(DilateX, DilateY, Rt2, Rt1, into);
    } else {
      Pair(ErodeX, ErodeY, erodeStep_, {-10.0f * move, -10.0f * move});
      PassPair(ErodeX, ErodeY, maskRt, Rt1, into);
    }
  }

  void Soften(gpu::RenderTargetHandle boundary) { PassPair(RoGuassX, RoGuassY, boundary, Rt1, boundary); }

  void blur(gpu::RenderTargetHandle last, float width) {
    const maths::vector2 texel(1.0f / targetsize.x, 1.0f / targetsize.y);
    Write(RoGuassX, flag_, -1.0f);
    Write(RoGuassY, flag_, -1.0f);
    Pair(RoGuassX, RoGuassY, gaussianStep_, texel * (width / 3.0f));
    PassPair(RoGuassX, RoGuassY, Rt1, Rt2, Rt1);
    Pair(RoGuassX, RoGuassY, gaussianStep_, texel * (width / 10.0f));
    PassPair(RoGuassX, RoGuassY, Rt1, Rt2, Rt1);
    PassPair(RoGuassX, RoGuassY, Rt1, Rt2, last);
    Write(RoGuassX, flag_, 1.0f);
    Write(RoGuassY, flag_, 1.0f);
  }

  void glow(gpu::RenderTargetHandle last, float width) {
    const maths::vector2 texel(1.0f / targetsize.x, 1.0f / targetsize.y);
    struct Round {
      float width, step;
    };
    const Round rounds[] = {{3.0f, 0.1f * width}, {7.0f, 0.05f * width}, {3.0f, 1.0f}};
    for (std::size_t i = 0; i < std::size(rounds); ++i) {
      Write(GlowX, width_, rounds[i].width);
      Write(GlowY, width_, rounds[i].width);
      Pair(GlowX, GlowY, gaussianStep_, texel * rounds[i].step);
      PassPair(GlowX, GlowY, Rt1, Rt2, i + 1 == std::size(rounds) ? last : Rt1);
    }
  }

  void Pair(gpu::MaterialHandle x, gpu::MaterialHandle y, int slot, maths::vector2 step) {
    Write(x, slot, maths::vector2(step.x, 0.0f));
    Write(y, slot, maths::vector2(0.0f, step.y));
  }

  void Write(gpu::MaterialHandle material, int slot, const gpu::UniformValue& value) {
    if (material) Host().SetParameter(material, slot, value);
  }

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

}  // namespace

void AddContourExtract(EffectRegistrar& effects) {
  effects.Add<ContourExtract>("contour_extract");
}

}  // namespace glimmora::posteffect
