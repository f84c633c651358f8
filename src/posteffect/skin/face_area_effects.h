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
#include <optional>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"
#include "posteffect/skin/kinded_fields.h"

namespace glimmora::posteffect {

// The common part: the slots, the strength and the mask field.
class FaceAreaEffect : public SceneEffect {
 public:
  FaceAreaEffect(const EffectServices& services, std::string_view name, std::string_view maskField)
      : SceneEffect(services), maskField_(maskField), fields_(std::string(name)) {}

 protected:
  // The slots, the empty mask and the fields; false when a material cannot be made.
  void InitializeCommon(EffectHost& host, maths::vector2 size);
  // A full-screen object of a material; its readiness joins ready_.
  gpu::RenderObject Object(std::string_view material);
  // UNIFORM_STRENGTH of the blend from `strengh`.
  void _UpdateParameters(const gpu::RenderObject& blend);
  // The mask the caller wrote last (the empty mask before that).
  value::Value Mask() const;
  // A pass into `target`: the colour cleared, the inputs set, the object drawn.
  void Pass(gpu::RenderContext& context, const gpu::RenderObject& object, gpu::RenderTargetHandle target);
  // The same pass with `input` bound to the object's TEXTURE_DIFFUSE first.
  template <class Input>
  void Pass(gpu::RenderContext& context, const gpu::RenderObject& object, const Input& input,
            gpu::RenderTargetHandle target) {
    Set(object, diffuseSlot_, input);
    Pass(context, object, target);
  }
  template <class Input>
  void Set(const gpu::RenderObject& object, int slot, const Input& input) {
    Host().SetParameter(object.material, slot, input);
  }
  gpu::UniformValue Colour(gpu::RenderTargetHandle target);
  void SetStep(const gpu::RenderObject& blur, maths::vector2 pixels, maths::vector2 axis);
  // Keeps the view size and publishes it as `size`.
  void FollowSize(maths::vector2 size);
  // A pixel step field (its default written at Initialize).
  maths::vector2 Step(std::string_view field, maths::vector2& last);
  // `brightscale` as a number (its default written at Initialize).
  float BrightScale();

  std::string_view maskField_;
  KindedFields fields_;
  float strength_ = 0.5f;
  float brightScale_ = 8.0f;
  maths::vector2 size_{0.0f, 0.0f};
  bool ready_ = true;
  tamrixcore::TexturePtr emptyMask_;
  int stepSlot_ = 0, strengthSlot_ = 0, diffuseSlot_ = 0;
};

class BlackCircles : public FaceAreaEffect {
 public:
  explicit BlackCircles(const EffectServices& services)
      : FaceAreaEffect(services, "blackcircles", "eyesmask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  static constexpr maths::vector2 kStepsize1{3.0f, 3.0f}, kStepsize2{7.0f, 7.0f};

 private:
  maths::vector2 Stepsize1 = kStepsize1, Stepsize2 = kStepsize2;
  gpu::RenderObject blur1_, blur2_, blend_;
  gpu::RenderTargetHandle blurRT1, blurRT2;
  int eyeMaskSlot_ = 0, originSlot_ = 0, specularSlot_ = 0;
};

class BrightEyes : public FaceAreaEffect {
 public:
  explicit BrightEyes(const EffectServices& services) : FaceAreaEffect(services, "brighteyes", "eyesmask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  static constexpr maths::vector2 kStepsize1{5.0f, 5.0f}, kStepsize2{5.0f, 5.0f};

 private:
  void SetSteps();
  maths::vector2 Stepsize1 = kStepsize1, Stepsize2 = kStepsize2;
  gpu::RenderObject maskX_, maskY_, frameX_, frameY_, blend_;
  gpu::RenderTargetHandle blurXRT, blurYRT, blurRT;
  int eyeMaskSlot_ = 0, originSlot_ = 0, brightScaleSlot_ = 0;
};

class Nasolabial : public FaceAreaEffect {
 public:
  explicit Nasolabial(const EffectServices& services) : FaceAreaEffect(services, "nasolabial", "mask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  static constexpr maths::vector2 kStepsize1{5.0f, 5.0f};

 private:
  maths::vector2 Stepsize1 = kStepsize1;
  gpu::RenderObject blurX_, blurY_, blend_;
  gpu::RenderTargetHandle blurXRT, blurRT1;
  maths::vector2 step_{0.0f, 0.0f};  // texture coordinates, set on the blurs every frame
  int maskSlot_ = 0, blur1Slot_ = 0, scaleSlot_ = 0;
};

}  // namespace glimmora::posteffect
