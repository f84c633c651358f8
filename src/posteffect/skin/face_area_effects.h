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
// frame passes unchanged. Blur steps are pixel steps over the view size, again on a resize
// (`nasolabial` stores them and sets them on its blurs at the next frame).
#include <optional>
#include <string_view>

#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"

namespace glimmora::posteffect {

// The common part: the slots, the strength and the mask field.
class FaceAreaEffect : public Effect {
 public:
  FaceAreaEffect(const EffectServices& services, std::string_view maskField)
      : Effect(services), maskField_(maskField) {}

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
  gpu::UniformValue Colour(gpu::RenderTargetHandle target);
  void SetStep(const gpu::RenderObject& blur, maths::vector2 pixels, maths::vector2 axis);

  std::string_view maskField_;
  maths::vector2 size_{0.0f, 0.0f};
  bool ready_ = true;
  tamrixcore::TexturePtr emptyMask_;
  int stepSlot_ = 0, strengthSlot_ = 0, diffuseSlot_ = 0;
};

class BlackCircles : public FaceAreaEffect {
 public:
  explicit BlackCircles(const EffectServices& services) : FaceAreaEffect(services, "eyesmask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return kSceneOnly; }

  static constexpr maths::vector2 Stepsize1{3.0f, 3.0f}, Stepsize2{7.0f, 7.0f};

 private:
  gpu::RenderObject blur1_, blur2_, blend_;
  gpu::RenderTargetHandle blurRT1, blurRT2;
  int eyeMaskSlot_ = 0, originSlot_ = 0, specularSlot_ = 0;
};

class BrightEyes : public FaceAreaEffect {
 public:
  explicit BrightEyes(const EffectServices& services) : FaceAreaEffect(services, "eyesmask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return kSceneOnly; }

  static constexpr maths::vector2 Stepsize1{5.0f, 5.0f}, Stepsize2{5.0f, 5.0f};
  static constexpr float brightscale = 8.0f;

 private:
  void SetSteps();
  gpu::RenderObject maskX_, maskY_, frameX_, frameY_, blend_;
  gpu::RenderTargetHandle blurXRT, blurYRT, blurRT;
  int eyeMaskSlot_ = 0, originSlot_ = 0, brightScaleSlot_ = 0;
};

class Nasolabial : public FaceAreaEffect {
 public:
  explicit Nasolabial(const EffectServices& services) : FaceAreaEffect(services, "mask") {}
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override { return kSceneOnly; }

  static constexpr maths::vector2 Stepsize1{5.0f, 5.0f};
  static constexpr float brightscale = 8.0f;

 private:
  gpu::RenderObject blurX_, blurY_, blend_;
  gpu::RenderTargetHandle blurXRT, blurRT1;
  maths::vector2 step_{0.0f, 0.0f};  // texture coordinates, set on the blurs every frame
  int maskSlot_ = 0, blur1Slot_ = 0, scaleSlot_ = 0;
};

}  // namespace glimmora::posteffect
