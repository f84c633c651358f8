#pragma once
// "shine" (queue 100): light rays from what moves. Its caller writes CUR_FRAME_TEXTURE and
// PRE_FRAME_TEXTURE into the motion material, FRAME_TEXTURE, SAMPLES, STEP and UNIFORM_LIGHT_COLOR
// into the volume-light material (by the materials' paths and the slots). A frame:
//
//   motion   how much the newest frame differs from the one before, as the newest frame's colour
//            weighted by the difference, into A;
//   blur     three times: A across into B (UNIFORM_OFFSET (1/width, 0)), B down into A ((0, 1/height)),
//            RADIUS 3 texels each way, read through MOTION_TEXTURE;
//   light    FRAME_TEXTURE plus the blurred motion (BRIGHT_TEXTURE = A) gathered along SAMPLES steps
//            of STEP towards the picture's centre, tinted by UNIFORM_LIGHT_COLOR, into Output.
//
// So two equal frames give FRAME_TEXTURE unchanged. A and B are targets of the view size.
#include "posteffect/effect.h"

namespace glimmora::posteffect {

class Shine : public SceneEffect {
 public:
  static constexpr int kBlurRounds = 3;
  static constexpr float kRadius = 3.0f;

  explicit Shine(const EffectServices& services) : SceneEffect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  void SetOffsets(maths::vector2 size);
  void Draw(gpu::RenderContext& context, gpu::MaterialHandle material, gpu::RenderTargetHandle target);

  gpu::MaterialHandle motion_;
  gpu::MaterialHandle across_;
  gpu::MaterialHandle down_;
  gpu::MaterialHandle light_;
  gpu::RenderObject quad_;
  gpu::RenderTargetHandle a_;
  gpu::RenderTargetHandle b_;
  int motionSlot_ = 0;
  int brightSlot_ = 0;
  int offsetSlot_ = 0;
};

}  // namespace glimmora::posteffect
