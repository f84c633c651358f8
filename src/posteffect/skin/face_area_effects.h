#pragma once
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
// The three are one class, FaceAreaEffect, each made with its form (its passes, slots and steps).
#include <array>
#include <optional>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"
#include "posteffect/skin/kinded_fields.h"

namespace glimmora::posteffect {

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

extern const FaceAreaForm kBlackCirclesForm, kBrightEyesForm, kNasolabialForm;

class FaceAreaEffect : public SceneEffect {
 public:
  FaceAreaEffect(const EffectServices& services, const FaceAreaForm& form)
      : SceneEffect(services), form_(form), fields_(std::string(form.name)), stepsizes_(form.stepsizes) {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  // A full-screen object of a material; its readiness joins ready_.
  gpu::RenderObject Object(std::string_view material);
  // UNIFORM_STRENGTH of the blend from `strengh`.
  void _UpdateParameters();
  // `brightscale` as a number (its default written at Initialize).
  float BrightScale();
  // The mask the caller wrote last (the empty mask before that).
  value::Value Mask() const;
  // Binds what `source` names to `slot` of `object`.
  void Bind(const gpu::RenderObject& object, int slot, FaceAreaSource source, gpu::RenderTargetHandle scene);
  // A pass into `target`: the colour cleared, the inputs set, the object drawn.
  void Pass(gpu::RenderContext& context, const gpu::RenderObject& object, gpu::RenderTargetHandle target);
  // The blurs' steps from the step fields over the view size, kept and sent unless sent every frame.
  void TakeSteps();
  void SendStep(int blur);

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

// The library's names of the three forms.
template <const FaceAreaForm& Form>
class FormedFaceArea : public FaceAreaEffect {
 public:
  explicit FormedFaceArea(const EffectServices& services) : FaceAreaEffect(services, Form) {}
};
using BlackCircles = FormedFaceArea<kBlackCirclesForm>;
using BrightEyes = FormedFaceArea<kBrightEyesForm>;
using Nasolabial = FormedFaceArea<kNasolabialForm>;

}  // namespace glimmora::posteffect
