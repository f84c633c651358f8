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
constexpr maths::vector2 kAcross{1.0f, 0.0f}, kDown{0.0f, 1.0f}, kBoth{1.0f, 1.0f};
constexpr tamrixcore::SwapTag kTargets[] = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                            tamrixcore::ST_SWAP_C};
constexpr std::string_view kStepFields[] = {"Stepsize1", "Stepsize2"};

using enum FaceAreaSource;

}  // namespace

// Dark circles: two 2D blurs, then the frame lifted towards the twice-blurred frame.
const FaceAreaForm kBlackCirclesForm{
    .name = "blackcircles",
    .maskField = "eyesmask",
    .slots = {"TEXTURE_EYEMASK", "TEXTURE_ORIGIN", "TEXTURE_SPECULAR"},
    .blurMaterial = kBeautyBlur,
    .blurCount = 2,
    .blurs = {{{kScene, 0, 1, kBoth}, {kSwapA, 1, 2, kBoth}}},
    .blendMaterial = "docs:beauty/material/blackeyescircles.material",
    .blend = {{{"TEXTURE_ORIGIN", kScene}, {"TEXTURE_EYEMASK", kMask}, {"TEXTURE_SPECULAR", kSwapB}}},
    .targets = 2,
    .stepFields = 2,
    .stepsizes = {maths::vector2(3.0f, 3.0f), maths::vector2(7.0f, 7.0f)},
    .scaleSlot = {},
    .sizeAtInitialize = true,
    .stepsEveryFrame = false,
    .logsStrength = false,
};

// Bright eyes: the mask blurred across then down (the soft eye mask), the frame likewise, then the
// frame brightened inside the soft mask. The frame blurs keep the step of `Stepsize2`.
const FaceAreaForm kBrightEyesForm{
    .name = "brighteyes",
    .maskField = "eyesmask",
    .slots = {"TEXTURE_EYEMASK", "TEXTURE_ORIGIN", "UNIFORM_BRIGHTSCALE"},
    .blurMaterial = kSeparableBlur,
    .blurCount = 4,
    .blurs =
        {{{kMask, 0, 1, kAcross}, {kSwapA, 1, 1, kDown}, {kScene, 0, 2, kAcross}, {kSwapA, 2, 2, kDown}}},
    .blendMaterial = "comm:documents/material/brighteyeblend.material",
    .blend = {{{"TEXTURE_ORIGIN", kScene}, {"TEXTURE_EYEMASK", kSwapB}, {"TEXTURE_DIFFUSE", kSwapC}}},
    .targets = 3,
    .stepFields = 2,
    .stepsizes = {maths::vector2(5.0f, 5.0f), maths::vector2(5.0f, 5.0f)},
    .scaleSlot = "UNIFORM_BRIGHTSCALE",
    .sizeAtInitialize = false,
    .stepsEveryFrame = false,
    .logsStrength = false,
};

// Nasolabial folds: the frame blurred across then down, then softened towards the blur.
const FaceAreaForm kNasolabialForm{
    .name = "nasolabial",
    .maskField = "mask",
    .slots = {"TEXTURE_MASK", "TEXTURE_BLUR1", "UNIFORM_SCALE"},
    .blurMaterial = kSeparableBlur,
    .blurCount = 2,
    .blurs = {{{kScene, 0, 1, kAcross}, {kSwapA, 1, 1, kDown}}},
    .blendMaterial = "docs:beauty/material/nasolabial.material",
    .blend = {{{"TEXTURE_DIFFUSE", kScene}, {"TEXTURE_MASK", kMask}, {"TEXTURE_BLUR1", kSwapB}}},
    .targets = 2,
    .stepFields = 1,
    .stepsizes = {maths::vector2(5.0f, 5.0f), maths::vector2(0.0f, 0.0f)},
    .scaleSlot = "UNIFORM_SCALE",
    .sizeAtInitialize = true,
    .stepsEveryFrame = true,
    .logsStrength = true,
};

std::optional<int> FaceAreaEffect::Initialize(EffectHost& host, maths::vector2 size) {
  size_ = size;
  SetField("queue", value::Int(kQueue));
  SetField("strengh", value::Num(kDefaultStrength));
  SetField("brightscale", value::Num(kBrightScale));
  stepSlot_ = GaussianStepSlot(host);
  strengthSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_STRENGTH");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  emptyMask_ = host.CreateEmptyTexture({4.0f, 4.0f});
  ready_ = static_cast<bool>(emptyMask_);
  for (std::string_view slot : form_.slots) host.NewParameterSlot(tamrixcore::UNIFORM, slot);
  // The blend's inputs among the slots made above (a name asked for again answers its slot).
  for (size_t i = 0; i < blendSlots_.size(); ++i)
    blendSlots_[i] = host.NewParameterSlot(tamrixcore::UNIFORM, form_.blend[i].slot);
  for (int i = 0; i < form_.blurCount; ++i) blurs_[i] = Object(form_.blurMaterial);
  blend_ = Object(form_.blendMaterial);
  if (!ready_) return kQueue;  // logged with the path by the host; the scene passes through
  for (int i = 0; i < form_.targets; ++i) targets_[i] = host.CreateRenderTarget(kTargets[i], size);
  for (int i = 0; i < form_.stepFields; ++i) SetField(kStepFields[i], value::Value(form_.stepsizes[i]));
  if (form_.sizeAtInitialize) SetField("size", value::Value(size));
  TakeSteps();
  _UpdateParameters();
  if (!form_.scaleSlot.empty()) {
    const int scale = host.NewParameterSlot(tamrixcore::UNIFORM, form_.scaleSlot);
    host.SetParameter(blend_.material, scale, gpu::UniformValue(BrightScale()));
  }
  return kQueue;
}

void FaceAreaEffect::Resizeview(maths::vector2 size) {
  size_ = size;
  SetField("size", value::Value(size));
  if (ready_ && blend_.material) TakeSteps();
}

void FaceAreaEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                             gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!ready_) return;
  if (form_.logsStrength) core::LOG("STRENGTH" + value::ToText(Field("strengh")));
  _UpdateParameters();
  for (int i = 0; i < form_.blurCount; ++i) {
    const FaceAreaBlur& blur = form_.blurs[i];
    if (form_.stepsEveryFrame) SendStep(i);
    Bind(blurs_[i], diffuseSlot_, blur.source, scene);
    Pass(context, blurs_[i], targets_[blur.into]);
  }
  for (size_t i = 0; i < blendSlots_.size(); ++i) Bind(blend_, blendSlots_[i], form_.blend[i].source, scene);
  Pass(context, blend_, output);
}

gpu::RenderObject FaceAreaEffect::Object(std::string_view material) {
  gpu::RenderObject object = Host().CreateRenderObject(material);
  ready_ = ready_ && object.material;
  return object;
}

void FaceAreaEffect::_UpdateParameters() {
  const float strength = fields_.Number("strengh", Field("strengh"), strength_);
  Host().SetParameter(blend_.material, strengthSlot_, gpu::UniformValue(strength));
}

float FaceAreaEffect::BrightScale() {
  return fields_.Number("brightscale", Field("brightscale"), brightScale_);
}

// A texture or render target of the engine; anything else (nothing written yet, or a value of
// another kind) draws with the empty mask.
value::Value FaceAreaEffect::Mask() const {
  value::Value mask = Field(form_.maskField);
  const bool texture =
      mask.asHandleOf<tamrixcore::TextureEntity>() || mask.asHandleOf<tamrixcore::RenderTargetEntity>();
  return texture ? mask : value::Value(emptyMask_);
}

void FaceAreaEffect::Bind(const gpu::RenderObject& object, int slot, FaceAreaSource source,
                          gpu::RenderTargetHandle scene) {
  if (source == kMask) {
    Host().SetParameter(object.material, slot, Mask());
    return;
  }
  const gpu::RenderTargetHandle target =
      source == kScene ? scene : targets_[static_cast<int>(source) - static_cast<int>(kSwapA)];
  Host().SetParameter(object.material, slot,
                      gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0)));
}

void FaceAreaEffect::Pass(gpu::RenderContext& context, const gpu::RenderObject& object,
                          gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  context.Draw(object);
  context.EndRenderPass();
}

void FaceAreaEffect::TakeSteps() {
  for (int i = 0; i < form_.stepFields; ++i)
    stepsizes_[i] = fields_.Vector2(kStepFields[i], Field(kStepFields[i]), stepsizes_[i]);
  for (int i = 0; i < form_.blurCount; ++i) {
    const FaceAreaBlur& blur = form_.blurs[i];
    steps_[i] = PixelStep(stepsizes_[blur.stepField - 1], blur.axis, size_);
    if (!form_.stepsEveryFrame) SendStep(i);
  }
}

void FaceAreaEffect::SendStep(int blur) {
  Host().SetParameter(blurs_[blur].material, stepSlot_, gpu::UniformValue(steps_[blur]));
}

}  // namespace glimmora::posteffect
