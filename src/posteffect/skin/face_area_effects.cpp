#include "posteffect/skin/face_area_effects.h"

#include "core/logging.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "posteffect/passes.h"
#include "value/text_form.h"

namespace glimmora::posteffect {

namespace {

constexpr int kQueue = 100;
constexpr float kDefaultStrength = 0.5f;
constexpr float kBrightScale = 8.0f;
constexpr std::string_view kSeparableBlur = "comm:documents/material/gaussianblur.material";
constexpr std::string_view kBeautyBlur = "docs:beauty/material/gaussianblurbeauty.material";
constexpr std::string_view kBlackCirclesBlend = "docs:beauty/material/blackeyescircles.material";
constexpr std::string_view kBrightEyesBlend = "comm:documents/material/brighteyeblend.material";
constexpr std::string_view kNasolabialBlend = "docs:beauty/material/nasolabial.material";
constexpr maths::vector2 kAcross{1.0f, 0.0f}, kDown{0.0f, 1.0f}, kBoth{1.0f, 1.0f};

}  // namespace

void FaceAreaEffect::InitializeCommon(EffectHost& host, maths::vector2 size) {
  size_ = size;
  SetField("queue", value::Int(kQueue));
  SetField("strengh", value::Num(kDefaultStrength));
  SetField("brightscale", value::Num(kBrightScale));
  stepSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
  host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
  strengthSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_STRENGTH");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  emptyMask_ = host.CreateEmptyTexture({4.0f, 4.0f});
  ready_ = static_cast<bool>(emptyMask_);
}

gpu::RenderObject FaceAreaEffect::Object(std::string_view material) {
  gpu::RenderObject object = Host().CreateRenderObject(material);
  ready_ = ready_ && object.material;
  return object;
}

void FaceAreaEffect::_UpdateParameters(const gpu::RenderObject& blend) {
  const float strength = fields_.Number("strengh", Field("strengh"), strength_);
  Host().SetParameter(blend.material, strengthSlot_, gpu::UniformValue(strength));
}

maths::vector2 FaceAreaEffect::Step(std::string_view field, maths::vector2& last) {
  return fields_.Vector2(field, Field(field), last);
}

float FaceAreaEffect::BrightScale() {
  return fields_.Number("brightscale", Field("brightscale"), brightScale_);
}

// A texture or render target of the engine; anything else (nothing written yet, or a value of
// another kind) draws with the empty mask.
value::Value FaceAreaEffect::Mask() const {
  value::Value mask = Field(maskField_);
  const bool texture =
      mask.asHandleOf<tamrixcore::TextureEntity>() || mask.asHandleOf<tamrixcore::RenderTargetEntity>();
  return texture ? mask : value::Value(emptyMask_);
}

gpu::UniformValue FaceAreaEffect::Colour(gpu::RenderTargetHandle target) {
  return gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0));
}

void FaceAreaEffect::Pass(gpu::RenderContext& context, const gpu::RenderObject& object,
                          gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  context.Draw(object);
  context.EndRenderPass();
}

void FaceAreaEffect::FollowSize(maths::vector2 size) {
  size_ = size;
  SetField("size", value::Value(size));
}

void FaceAreaEffect::SetStep(const gpu::RenderObject& blur, maths::vector2 pixels, maths::vector2 axis) {
  const maths::vector2 step(size_.x > 0 ? pixels.x * axis.x / size_.x : 0.0f,
                            size_.y > 0 ? pixels.y * axis.y / size_.y : 0.0f);
  Host().SetParameter(blur.material, stepSlot_, gpu::UniformValue(step));
}

// Dark circles.

std::optional<int> BlackCircles::Initialize(EffectHost& host, maths::vector2 size) {
  InitializeCommon(host, size);
  eyeMaskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_EYEMASK");
  originSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_ORIGIN");
  specularSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_SPECULAR");
  blur1_ = Object(kBeautyBlur);
  blur2_ = Object(kBeautyBlur);
  blend_ = Object(kBlackCirclesBlend);
  if (!ready_) return kQueue;  // logged with the path by the host; the scene passes through
  blurRT1 = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  blurRT2 = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  SetField("Stepsize1", value::Value(kStepsize1));
  SetField("Stepsize2", value::Value(kStepsize2));
  Resizeview(size);
  _UpdateParameters(blend_);
  return kQueue;
}

void BlackCircles::Resizeview(maths::vector2 size) {
  FollowSize(size);
  if (!ready_ || !blur1_.material) return;
  SetStep(blur1_, Step("Stepsize1", Stepsize1), kBoth);
  SetStep(blur2_, Step("Stepsize2", Stepsize2), kBoth);
}

void BlackCircles::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                           gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!ready_) return;
  _UpdateParameters(blend_);
  Pass(context, blur1_, Colour(scene), blurRT1);
  Pass(context, blur2_, Colour(blurRT1), blurRT2);
  Set(blend_, originSlot_, Colour(scene));
  Set(blend_, eyeMaskSlot_, Mask());
  Set(blend_, specularSlot_, Colour(blurRT2));
  Pass(context, blend_, output);
}

// Bright eyes.

std::optional<int> BrightEyes::Initialize(EffectHost& host, maths::vector2 size) {
  InitializeCommon(host, size);
  eyeMaskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_EYEMASK");
  originSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_ORIGIN");
  brightScaleSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_BRIGHTSCALE");
  maskX_ = Object(kSeparableBlur);
  maskY_ = Object(kSeparableBlur);
  frameX_ = Object(kSeparableBlur);
  frameY_ = Object(kSeparableBlur);
  blend_ = Object(kBrightEyesBlend);
  if (!ready_) return kQueue;  // logged with the path by the host; the scene passes through
  blurXRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  blurYRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  blurRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size);
  SetField("Stepsize1", value::Value(kStepsize1));
  SetField("Stepsize2", value::Value(kStepsize2));
  SetSteps();
  _UpdateParameters(blend_);
  host.SetParameter(blend_.material, brightScaleSlot_, gpu::UniformValue(BrightScale()));
  return kQueue;
}

// The frame blurs keep the step of `Stepsize2` after every resize (5 pixels unless a caller wrote
// another): the step the effect is made with.
void BrightEyes::SetSteps() {
  const maths::vector2 mask = Step("Stepsize1", Stepsize1);
  const maths::vector2 frame = Step("Stepsize2", Stepsize2);
  SetStep(maskX_, mask, kAcross);
  SetStep(maskY_, mask, kDown);
  SetStep(frameX_, frame, kAcross);
  SetStep(frameY_, frame, kDown);
}

void BrightEyes::Resizeview(maths::vector2 size) {
  FollowSize(size);
  if (ready_ && maskX_.material) SetSteps();
}

void BrightEyes::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  if (!ready_) return;
  _UpdateParameters(blend_);
  Pass(context, maskX_, Mask(), blurXRT);
  Pass(context, maskY_, Colour(blurXRT), blurYRT);
  Pass(context, frameX_, Colour(scene), blurXRT);
  Pass(context, frameY_, Colour(blurXRT), blurRT);
  Set(blend_, originSlot_, Colour(scene));
  Set(blend_, eyeMaskSlot_, Colour(blurYRT));
  Pass(context, blend_, Colour(blurRT), output);
}

// Nasolabial folds.

std::optional<int> Nasolabial::Initialize(EffectHost& host, maths::vector2 size) {
  InitializeCommon(host, size);
  maskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_MASK");
  blur1Slot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BLUR1");
  scaleSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_SCALE");
  blurX_ = Object(kSeparableBlur);
  blurY_ = Object(kSeparableBlur);
  blend_ = Object(kNasolabialBlend);
  if (!ready_) return kQueue;  // logged with the path by the host; the scene passes through
  blurXRT = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  blurRT1 = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  SetField("Stepsize1", value::Value(kStepsize1));
  Resizeview(size);
  _UpdateParameters(blend_);
  host.SetParameter(blend_.material, scaleSlot_, gpu::UniformValue(BrightScale()));
  return kQueue;
}

void Nasolabial::Resizeview(maths::vector2 size) {
  FollowSize(size);
  if (!ready_) return;
  const maths::vector2 pixels = Step("Stepsize1", Stepsize1);
  step_ = maths::vector2(size.x > 0 ? pixels.x / size.x : 0.0f, size.y > 0 ? pixels.y / size.y : 0.0f);
}

void Nasolabial::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  if (!ready_) return;
  core::LOG("STRENGTH" + value::ToText(Field("strengh")));
  _UpdateParameters(blend_);
  Set(blurX_, stepSlot_, gpu::UniformValue(maths::vector2(step_.x, 0.0f)));
  Pass(context, blurX_, Colour(scene), blurXRT);
  Set(blurY_, stepSlot_, gpu::UniformValue(maths::vector2(0.0f, step_.y)));
  Pass(context, blurY_, Colour(blurXRT), blurRT1);
  Set(blend_, diffuseSlot_, Colour(scene));
  Set(blend_, maskSlot_, Mask());
  Set(blend_, blur1Slot_, Colour(blurRT1));
  Pass(context, blend_, output);
}

}  // namespace glimmora::posteffect
