#include "posteffect/registered_effects.h"

#include <optional>
#include <string_view>

#include "platform/tamrixcore/engine_constants.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/skin/kinded_fields.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;
constexpr maths::vector2 kAcross{1.0f, 0.0f}, kDown{0.0f, 1.0f};

// "smooth" (queue 100, field `queue`): skin smoothing that keeps detail. Every frame, in nine
// full-size passes: the scene blurred across then down (`Stepsize1`, (5, 5) pixels) into the
// blurred frame; its high pass (the scene minus the blur, signed about 0.5) blurred the same way;
// the skin mask of the scene (a YCbCr skin test) softened by a blur of `Stepsize2` ((2, 2)
// pixels); then Output: inside the soft skin mask the scene moves towards its blur by `intensity`
// (a number, 1.0, not published) while the detail that survives the high pass's blur is kept.
// Outside skin the scene passes unchanged.
//
// Fields: `intensity` (sent on every frame), `Stepsize1`, `Stepsize2` (pixel steps, read at
// Initialize and on every resize, sent over the view size), `size` (the last view size). A value
// stored before Initialize (a package's) is kept; a field of another kind keeps what was written and
// the effect goes on with the last good value (logged once).
//
// Scratch targets, the protocol's shared ones: GuassXRT ST_SWAP_A (the middle of every blur across
// and down), OriBlurRT ST_SWAP_B (the blurred frame), highpassRT ST_SWAP_C, HpBlurRT ST_SWAP_D (the
// blurred high pass), skinRT ST_SWAP_E (the skin mask, then the soft one).
class Smooth : public SceneEffect {
 public:
  explicit Smooth(const EffectServices& services) : SceneEffect(services), fields_("smooth") {}

  static constexpr maths::vector2 kStepsize1{5.0f, 5.0f};
  static constexpr maths::vector2 kStepsize2{2.0f, 2.0f};
  static constexpr float kIntensity = 1.0f;

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("queue", value::Int(kQueue));
    SetDefault("intensity", value::Num(kIntensity));
    SetDefault("Stepsize1", value::Value(kStepsize1));
    SetDefault("Stepsize2", value::Value(kStepsize2));
    size_ = size;
    SetField("size", value::Value(size));
    stepSlot_ = GaussianStepSlot(host);
    originSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_ORIGIN");
    blurSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BLUR");
    maskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_MASK");
    intensitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_INTENSITY");
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    ready_ = true;
    frameX_ = Create(kGaussianBlurMaterial);
    frameY_ = Create(kGaussianBlurMaterial);
    highPass_ = Create(kHighPassMaterial);
    skinDetect_ = Create(kSkinDetectMaterial);
    maskX_ = Create(kGaussianBlurMaterial);
    maskY_ = Create(kGaussianBlurMaterial);
    blend_ = Create(kSmoothBlendMaterial);
    // A material that cannot be read is logged by the host with its path; the effect then draws
    // nothing and the scene passes through.
    if (!ready_) return kQueue;
    GuassXRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    OriBlurRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
    highpassRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size);
    HpBlurRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_D, size);
    skinRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_E, size);
    SetSteps();
    _UpdateParameters();
    return kQueue;
  }

  void Resizeview(maths::vector2 size) override {
    size_ = size;
    SetField("size", value::Value(size));
    if (ready_) SetSteps();
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) return;
    SetTexture(highPass_, originSlot_, scene);
    _UpdateParameters();
    // The blurred frame.
    Pass(context, frameX_, scene, GuassXRT);
    Pass(context, frameY_, GuassXRT, OriBlurRT);
    // The high pass, blurred by the same two instances given it as their input.
    Pass(context, highPass_, OriBlurRT, highpassRT);
    Pass(context, frameX_, highpassRT, GuassXRT);
    Pass(context, frameY_, GuassXRT, HpBlurRT);
    // The skin mask, its edges softened.
    Pass(context, skinDetect_, scene, skinRT);
    Pass(context, maskX_, skinRT, GuassXRT);
    Pass(context, maskY_, GuassXRT, skinRT);
    // The blend.
    SetTexture(blend_, originSlot_, scene);
    SetTexture(blend_, blurSlot_, OriBlurRT);
    SetTexture(blend_, maskSlot_, skinRT);
    Pass(context, blend_, HpBlurRT, output);
  }

 private:
  QuadPass Create(std::string_view material) {
    QuadPass pass;
    ready_ = pass.Make(Host(), material) && ready_;
    return pass;
  }

  void SetSteps() {
    const maths::vector2 frame = fields_.Vector2("Stepsize1", Field("Stepsize1"), Stepsize1);
    const maths::vector2 mask = fields_.Vector2("Stepsize2", Field("Stepsize2"), Stepsize2);
    SetStep(frameX_, frame, kAcross);
    SetStep(frameY_, frame, kDown);
    SetStep(maskX_, mask, kAcross);
    SetStep(maskY_, mask, kDown);
  }

  void SetStep(const QuadPass& blur, maths::vector2 pixels, maths::vector2 axis) {
    Host().SetParameter(blur.material, stepSlot_, gpu::UniformValue(PixelStep(pixels, axis, size_)));
  }

  void _UpdateParameters() {
    const float intensity = fields_.Number("intensity", Field("intensity"), intensity_);
    Host().SetParameter(blend_.material, intensitySlot_, value::Value(maths::vector1{intensity}));
  }

  void SetTexture(const QuadPass& pass, int slot, gpu::RenderTargetHandle target) {
    Host().SetParameter(pass.material, slot,
                        gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0)));
  }

  // A pass of `pass` into `target` with the colour of `input` as its TEXTURE_DIFFUSE.
  void Pass(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
            gpu::RenderTargetHandle target) {
    SetTexture(pass, diffuseSlot_, input);
    pass.Draw(context, target);
  }

  KindedFields fields_;
  float intensity_ = kIntensity;
  maths::vector2 Stepsize1 = kStepsize1, Stepsize2 = kStepsize2;
  maths::vector2 size_{0.0f, 0.0f};
  bool ready_ = false;
  QuadPass frameX_, frameY_, highPass_, skinDetect_, maskX_, maskY_, blend_;
  gpu::RenderTargetHandle GuassXRT, OriBlurRT, highpassRT, HpBlurRT, skinRT;
  int stepSlot_ = 0, originSlot_ = 0, blurSlot_ = 0, maskSlot_ = 0, intensitySlot_ = 0, diffuseSlot_ = 0;
};

}  // namespace

void AddSmooth(EffectRegistrar& effects) {
  effects.Add<Smooth>("smooth");
}

}  // namespace glimmora::posteffect
