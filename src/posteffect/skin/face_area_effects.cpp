#include "posteffect/registered_effects.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/logging.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/skin/kinded_fields.h"
#include "value/text_form.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;
constexpr float kDefaultStrength = 0.5f;
constexpr float kBrightScale = 8.0f;
constexpr std::string_view kBeautyBlur = "docs:beauty/material/gaussianblurbeauty.material";
constexpr maths::vector2 kAcross{1.0f, 0.0f}, kDown{0.0f, 1.0f}, kBoth{1.0f, 1.0f};
constexpr tamrixcore::SwapTag kTargets[] = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                            tamrixcore::ST_SWAP_C};
constexpr std::string_view kStepFields[] = {"Stepsize1", "Stepsize2"};

// What a pass reads: the frame (Scene), the mask the caller wrote, or one of the effect's targets.
enum class FaceAreaSource { kScene, kMask, kSwapA, kSwapB, kSwapC };

// A blur pass: `source` blurred into the target `into` (0, 1, 2: ST_SWAP_A, _B, _C) by the pixel
// step of `Stepsize1` or `Stepsize2` (`stepField` 1 or 2) along `axis`.
struct FaceAreaBlur {
  FaceAreaSource source;
  int into;
  int stepField;
  maths::vector2 axis;
};

// One input of the blend: its slot and what it samples.
struct FaceAreaInput {
  std::string_view slot;
  FaceAreaSource source;
};

// One face-area effect: its slots, materials, passes and step fields.
struct FaceAreaForm {
  std::string_view name, maskField;
  std::array<std::string_view, 3> slots;  // the effect's own, made in this order after the common ones
  std::string_view blurMaterial;
  int blurCount;
  std::array<FaceAreaBlur, 4> blurs;  // the first `blurCount`, in their order
  std::string_view blendMaterial;
  std::array<FaceAreaInput, 3> blend;  // written in this order before the blend draws into Output
  int targets;                         // ST_SWAP_A, then _B, then _C, at the view size
  int stepFields;                      // `Stepsize1`, and `Stepsize2` when 2
  std::array<maths::vector2, 2> stepsizes;
  std::string_view scaleSlot;  // takes `brightscale` once at Initialize (empty: none)
  bool sizeAtInitialize;       // publishes `size` at Initialize, not only on a resize
  bool stepsEveryFrame;        // sends the steps on its blurs every frame, not on the resize
  bool logsStrength;           // logs "STRENGTH" + the strength every frame
};

using enum FaceAreaSource;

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
    .blurMaterial = kGaussianBlurMaterial,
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
    .blurMaterial = kGaussianBlurMaterial,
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

// The three face-area effects the older beauty drivers feed (queue 100, field `queue`): each blurs
// the frame with Gaussian passes and blends it back inside a mask its caller draws, weighted by the
// field `strengh` (a number, 0.5 at first; sent as UNIFORM_STRENGTH every frame).
//
//   blackcircles  mask `eyesmask`: two 2D blurs of 3 then 7 pixels into ST_SWAP_A and ST_SWAP_B, then
//                 the frame lifted towards the twice-blurred frame where it is darker (dark circles).
//   brighteyes    mask `eyesmask`: the mask blurred 5 pixels across then down (the soft eye mask in
//                 ST_SWAP_B), the frame likewise (ST_SWAP_A, then ST_SWAP_C), then the frame
//                 brightened and its detail raised inside the soft mask, UNIFORM_BRIGHTSCALE 8.
//   nasolabial    mask `mask`: the frame blurred 5 pixels across then down (ST_SWAP_A, ST_SWAP_B),
//                 then the frame softened towards the blur inside the mask, UNIFORM_SCALE 8; logs
//                 "STRENGTH" + the strength every frame.
//
// Until a caller writes the mask field the mask is an empty (transparent black) texture, so the
// frame passes unchanged. A mask field holding no texture leaves the empty mask bound.
//
// The blur steps are fields in pixels, read on every resize and sent over the view size:
// `Stepsize1` and `Stepsize2` ((3, 3) and (7, 7); (5, 5) for the eye mask and (5, 5) for the frame;
// (5, 5) for `nasolabial`, which stores the step and sets it on its blurs at the next frame).
// `brightscale` (8, `brighteyes` and `nasolabial`) is sent once, at Initialize. A field written with
// another kind keeps what was written; the effect goes on with the last good value (logged once).
//
// The three are one class, FaceAreaEffect, each registered with its form (its passes, slots and steps).
class FaceAreaEffect : public SceneEffect {
 public:
  FaceAreaEffect(const EffectServices& services, const FaceAreaForm& form)
      : SceneEffect(services), form_(form), fields_(std::string(form.name)), stepsizes_(form.stepsizes) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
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

  void Resizeview(maths::vector2 size) override {
    size_ = size;
    SetField("size", value::Value(size));
    if (ready_ && blend_.material) TakeSteps();
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!ready_) return;
    if (form_.logsStrength) core::LOG("STRENGTH" + value::ToText(Field("strengh")));
    _UpdateParameters();
    for (int i = 0; i < form_.blurCount; ++i) {
      const FaceAreaBlur& blur = form_.blurs[i];
      if (form_.stepsEveryFrame) SendStep(i);
      Bind(blurs_[i], diffuseSlot_, blur.source, scene);
      Pass(context, blurs_[i], targets_[blur.into]);
    }
    for (size_t i = 0; i < blendSlots_.size(); ++i)
      Bind(blend_, blendSlots_[i], form_.blend[i].source, scene);
    Pass(context, blend_, output);
  }

 private:
  // A full-screen object of a material; its readiness joins ready_.
  gpu::RenderObject Object(std::string_view material) {
    gpu::RenderObject object = Host().CreateRenderObject(material);
    ready_ = ready_ && object.material;
    return object;
  }

  // UNIFORM_STRENGTH of the blend from `strengh`.
  void _UpdateParameters() {
    const float strength = fields_.Number("strengh", Field("strengh"), strength_);
    Host().SetParameter(blend_.material, strengthSlot_, gpu::UniformValue(strength));
  }

  // `brightscale` as a number (its default written at Initialize).
  float BrightScale() { return fields_.Number("brightscale", Field("brightscale"), brightScale_); }

  // The mask the caller wrote last (the empty mask before that).
  // A texture or render target of the engine; anything else (nothing written yet, or a value of
  // another kind) draws with the empty mask.
  value::Value Mask() const {
    value::Value mask = Field(form_.maskField);
    const bool texture =
        mask.asHandleOf<tamrixcore::TextureEntity>() || mask.asHandleOf<tamrixcore::RenderTargetEntity>();
    return texture ? mask : value::Value(emptyMask_);
  }

  // Binds what `source` names to `slot` of `object`.
  void Bind(const gpu::RenderObject& object, int slot, FaceAreaSource source, gpu::RenderTargetHandle scene) {
    if (source == kMask) {
      Host().SetParameter(object.material, slot, Mask());
      return;
    }
    const gpu::RenderTargetHandle target =
        source == kScene ? scene : targets_[static_cast<int>(source) - static_cast<int>(kSwapA)];
    Host().SetParameter(object.material, slot,
                        gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0)));
  }

  // A pass into `target`: the colour cleared, the inputs set, the object drawn.
  void Pass(gpu::RenderContext& context, const gpu::RenderObject& object, gpu::RenderTargetHandle target) {
    if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
    context.Draw(object);
    context.EndRenderPass();
  }

  // The blurs' steps from the step fields over the view size, kept and sent unless sent every frame.
  void TakeSteps() {
    for (int i = 0; i < form_.stepFields; ++i)
      stepsizes_[i] = fields_.Vector2(kStepFields[i], Field(kStepFields[i]), stepsizes_[i]);
    for (int i = 0; i < form_.blurCount; ++i) {
      const FaceAreaBlur& blur = form_.blurs[i];
      steps_[i] = PixelStep(stepsizes_[blur.stepField - 1], blur.axis, size_);
      if (!form_.stepsEveryFrame) SendStep(i);
    }
  }

  void SendStep(int blur) {
    Host().SetParameter(blurs_[blur].material, stepSlot_, gpu::UniformValue(steps_[blur]));
  }

  const FaceAreaForm& form_;
  KindedFields fields_;
  std::array<maths::vector2, 2> stepsizes_;  // the last good `Stepsize1`, `Stepsize2`
  float strength_ = 0.5f;
  float brightScale_ = 8.0f;
  maths::vector2 size_{0.0f, 0.0f};
  bool ready_ = true;
  tamrixcore::TexturePtr emptyMask_;
  int stepSlot_ = 0, strengthSlot_ = 0, diffuseSlot_ = 0;
  std::array<int, 3> blendSlots_{};
  std::array<gpu::RenderObject, 4> blurs_;
  std::array<maths::vector2, 4> steps_{};  // texture coordinates, per blur
  gpu::RenderObject blend_;
  std::array<gpu::RenderTargetHandle, 3> targets_;
};

}  // namespace

void AddFaceAreaEffects(EffectRegistrar& effects) {
  effects.Add<FaceAreaEffect>("blackcircles", kBlackCirclesForm);
  effects.Add<FaceAreaEffect>("brighteyes", kBrightEyesForm);
  effects.Add<FaceAreaEffect>("nasolabial", kNasolabialForm);
}

}  // namespace glimmora::posteffect
