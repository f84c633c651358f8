#pragma once
// "backward_blender" (queue 100, kept in the field `order`): lays the image made so far (Scene) over
// the unprocessed image (Original) into Output, by its alpha ("normal") or as a screen ("screen"),
// and with "writeBack" copies the result back into Original.
//
// `blenderConfig` (a JSON text, written by name; default {"writeBack":false,"blend":"normal"}) is
// applied when its text changes: "blend" picks the material (any text but "screen" is "normal"),
// "writeBack" (absent: false) sets the field `writeBack`. A text that is not a JSON object is logged
// and the previous configuration stays.
#include "posteffect/composite/json_config.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class BackwardBlender : public Effect {
 public:
  using Effect::Effect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;
  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = writeBack_, .reads_output = writeBack_};
  }

 private:
  void InitializeParameters();
  void UpdateParameters();

  gpu::MaterialHandle blend_;
  gpu::RenderObject blendQuad_;
  QuadPass identity_;
  int diffuseSlot_ = 0, clipartSlot_ = 0;
  bool writeBack_ = false;
  JsonConfig config_;
};

}  // namespace glimmora::posteffect
