#include "posteffect/skin/smooth.h"

#include "platform/tamrixcore/engine_constants.h"
#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

namespace {

constexpr int kQueue = 100;
constexpr maths::vector2 kAcross{1.0f, 0.0f}, kDown{0.0f, 1.0f};

}  // namespace

QuadPass Smooth::Create(std::string_view material) {
  QuadPass pass;
  ready_ = pass.Make(Host(), material) && ready_;
  return pass;
}

std::optional<int> Smooth::Initialize(EffectHost& host, maths::vector2 size) {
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

void Smooth::SetStep(const QuadPass& blur, maths::vector2 pixels, maths::vector2 axis) {
  Host().SetParameter(blur.material, stepSlot_, gpu::UniformValue(PixelStep(pixels, axis, size_)));
}

void Smooth::SetSteps() {
  const maths::vector2 frame = fields_.Vector2("Stepsize1", Field("Stepsize1"), Stepsize1);
  const maths::vector2 mask = fields_.Vector2("Stepsize2", Field("Stepsize2"), Stepsize2);
  SetStep(frameX_, frame, kAcross);
  SetStep(frameY_, frame, kDown);
  SetStep(maskX_, mask, kAcross);
  SetStep(maskY_, mask, kDown);
}

void Smooth::Resizeview(maths::vector2 size) {
  size_ = size;
  SetField("size", value::Value(size));
  if (ready_) SetSteps();
}

void Smooth::_UpdateParameters() {
  const float intensity = fields_.Number("intensity", Field("intensity"), intensity_);
  Host().SetParameter(blend_.material, intensitySlot_, value::Value(maths::vector1{intensity}));
}

void Smooth::SetTexture(const QuadPass& pass, int slot, gpu::RenderTargetHandle target) {
  Host().SetParameter(pass.material, slot,
                      gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0)));
}

void Smooth::Pass(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
                  gpu::RenderTargetHandle target) {
  SetTexture(pass, diffuseSlot_, input);
  pass.Draw(context, target);
}

void Smooth::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                     gpu::RenderTargetHandle output) {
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

}  // namespace glimmora::posteffect
