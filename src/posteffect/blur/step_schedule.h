#pragma once
// The shrinking steps of a repeated separable blur: one published blurriness b (in pixels) becomes
// n = max(ceil(b / 4), 1) passes whose step starts at b and loses 4 pixels per pass, never below 0.
// The step of each pass is pushed into the two directional materials only when it differs from the
// step pushed last.
#include "maths/maths.h"
#include "platform/gpu/handles.h"
#include "posteffect/effect_host.h"

namespace glimmora::posteffect {

inline constexpr float BLURRINESS_SCALER = 0.25f;

// The number of passes for a scaled blurriness (blurriness times BLURRINESS_SCALER).
int BlurPassCount(float scaled);
// The step in pixels of pass `pass` (from 1) for a scaled blurriness.
float BlurPassStep(float scaled, int pass);

// The step last written into an x-direction and a y-direction material (GAUSSIAN_STEP), kept in
// pixels so a new view size keeps it.
class GaussianSteps {
 public:
  GaussianSteps(gpu::MaterialHandle across, gpu::MaterialHandle down, int stepSlot, maths::vector2 size)
      : across_(across), down_(down), slot_(stepSlot), size_(size) {}

  // Writes the step when it differs from the last one written; true when it wrote.
  bool Push(EffectHost& host, float step);
  // Writes the current step again for a new view size.
  void Resize(EffectHost& host, maths::vector2 size);
  // Writes the current step unconditionally.
  void Write(EffectHost& host);

  maths::vector2 Current() const { return current_; }
  maths::vector2 Size() const { return size_; }

 private:
  gpu::MaterialHandle across_;
  gpu::MaterialHandle down_;
  int slot_;
  maths::vector2 size_;
  maths::vector2 current_{1.0f, 1.0f};
  float last_ = 1.0f;
};

}  // namespace glimmora::posteffect
