/*
 * Plans the shrinking passes of a repeated blur and writes each step, converted from pixels to a
 * fraction of the view, into two materials.
 */
#include "posteffect/blur/step_schedule.h"

#include <algorithm>
#include <cmath>

namespace glimmora::posteffect {

int BlurPassCount(float scaled) {
  return std::max(static_cast<int>(std::ceil(scaled)), 1);
}

// A scaled value of 2.5 means three passes, stepping 10, 6 and 2 pixels; negative results become
// 0.
float BlurPassStep(float scaled, int pass) {
  return 4.0f * std::max(scaled - static_cast<float>(pass) + 1.0f, 0.0f);
}

bool GaussianSteps::Push(EffectHost& host, float step) {
  if (step == last_) return false;
  last_ = step;
  current_ = {step, step};
  Write(host);
  return true;
}

void GaussianSteps::Resize(EffectHost& host, maths::vector2 size) {
  size_ = size;
  Write(host);
}

void GaussianSteps::Write(EffectHost& host) {
  // A zero side divides by 1 instead.
  const float width = size_.x != 0 ? size_.x : 1.0f;
  const float height = size_.y != 0 ? size_.y : 1.0f;
  host.SetParameter(across_, slot_, gpu::UniformValue(maths::vector2(current_.x / width, 0.0f)));
  host.SetParameter(down_, slot_, gpu::UniformValue(maths::vector2(0.0f, current_.y / height)));
}

}  // namespace glimmora::posteffect
