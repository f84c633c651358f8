#pragma once
// The base of the effects that run a repeated separable blur with the shrinking steps of
// step_schedule.h (fastblur, framedisp): their x and y passes (each effect makes them, in its own
// order), the steps of those passes' materials, made once both exist, written again on Resizeview,
// and the step of each pass pushed before it is drawn.
#include <optional>

#include "posteffect/blur/step_schedule.h"
#include "posteffect/effect.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class GaussianStepsEffect : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;

  void Resizeview(maths::vector2 size) override {
    if (steps_) steps_->Resize(Host(), size);
  }

 protected:
  // Once both passes are made: their steps, the first one written (GAUSSIAN_STEP through `stepSlot`).
  void MakeSteps(EffectHost& host, int stepSlot, maths::vector2 size) {
    steps_.emplace(across_.material, down_.material, stepSlot, size);
    steps_->Write(host);
  }
  // False until both materials were made: the effect then draws nothing.
  bool HasSteps() const { return steps_.has_value(); }
  // The number of passes for a scaled blurriness, and the push of the step of pass `pass` (from 1).
  float _GetCount(float scaled) const { return static_cast<float>(BlurPassCount(scaled)); }
  void _UpdateStepsize(float scaled, int pass) { steps_->Push(Host(), BlurPassStep(scaled, pass)); }

  QuadPass across_;  // along x
  QuadPass down_;    // along y

 private:
  std::optional<GaussianSteps> steps_;
};

}  // namespace glimmora::posteffect
