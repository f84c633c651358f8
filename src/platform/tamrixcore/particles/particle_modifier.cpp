/*
 * Keeps the settings of each particle parameter (a base value or a curve, a random range, a
 * randomness and a multiplier) and works out from them the value for one particle at a fraction of
 * its life. Editing calls check the parameter number and reach curve points through Curve and
 * Point, answering false or a default when there is nothing to edit. Evaluate combines the
 * settings for one particle and EvaluateEach does so for many, and the two must keep the same
 * arithmetic. The evaluating methods index the settings directly, so their callers must pass a
 * valid parameter. Colour is kept apart, in an optional gradient.
 */
#include "platform/tamrixcore/particles/particle_modifier.h"

#include <algorithm>

#include "platform/tamrixcore/particles/particle_affector.h"
#include "platform/tamrixcore/particles/particle_random.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& ParticleModifier::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ParticleModifier", nullptr);
  return *record;
}

// Factors start at 1 and other parameters at 0, the values that change nothing; isActive compares
// against the same two.
ParticleModifier::ParticleModifier() {
  for (int p = 0; p < PARAM_MAX; ++p) settings_[p].base = isFactor(p) ? 1.0f : 0.0f;
}

// Calling this again answers the existing curve with its points, not a new one. From then on the
// curve takes the place of the base in Evaluate, even while it has no points.
CurvePtr ParticleModifier::AddCurveParameter(int param) {
  if (!isParameter(param)) return nullptr;
  CurvePtr& curve = settings_[param].curve;
  if (!curve) curve = std::make_shared<ModifierCurve>();
  return curve;
}

// Only this object's hold on the curve is dropped: a caller that kept the pointer still has the
// curve, but editing it no longer affects the parameter, which goes back to its base.
bool ParticleModifier::RemoveCurveParameter(int param) {
  if (!isParameter(param) || !settings_[param].curve) return false;
  settings_[param].curve.reset();
  return true;
}

CurvePtr ParticleModifier::GetCurve(int param) const {
  return isParameter(param) ? settings_[param].curve : nullptr;
}
// The const covers the settings, not the curve they point to, which is why const methods can hand
// out a curve that may be changed.
ModifierCurve* ParticleModifier::Curve(int param) const {
  return isParameter(param) ? settings_[param].curve.get() : nullptr;
}
// Null stands for an unknown parameter, one without a curve, or an index with no point. A negative
// index is stopped before the cast, which would turn it into a huge one. Use the pointer at once:
// adding, removing or moving points can leave it on another point or on none.
CurvePoint* ParticleModifier::Point(int param, int index) const {
  ModifierCurve* curve = Curve(param);
  return curve && index >= 0 ? curve->MutablePoint(static_cast<std::size_t>(index)) : nullptr;
}

// No curve is made here; AddCurveParameter has to come first. The answer tells whether the
// parameter has a curve.
bool ParticleModifier::AddCurvePoint(int param, const maths::vector2& point, double leftTangent,
                                     double rightTangent, int leftMode, int rightMode) {
  ModifierCurve* curve = Curve(param);
  if (!curve) return false;
  curve->AddPoint({point.x, point.y, static_cast<float>(leftTangent), static_cast<float>(rightTangent),
                   leftMode, rightMode});
  return true;
}

bool ParticleModifier::RemoveCurvePoint(int param, int index) {
  ModifierCurve* curve = Curve(param);
  return curve && index >= 0 && curve->RemovePoint(static_cast<std::size_t>(index));
}
int ParticleModifier::GetPointsCount(int param) const {
  ModifierCurve* curve = Curve(param);
  return curve ? static_cast<int>(curve->GetPointsCount()) : 0;
}
int ParticleModifier::GetPointLeftTangentMode(int param, int index) const {
  CurvePoint* p = Point(param, index);
  return p ? p->leftMode : TANGENT_FREE;
}
int ParticleModifier::GetPointRightTangentMode(int param, int index) const {
  CurvePoint* p = Point(param, index);
  return p ? p->rightMode : TANGENT_FREE;
}
bool ParticleModifier::SetPointLeftTangentMode(int param, int index, int mode) {
  CurvePoint* p = Point(param, index);
  if (p) p->leftMode = mode;
  return p != nullptr;
}
bool ParticleModifier::SetPointRightTangentMode(int param, int index, int mode) {
  CurvePoint* p = Point(param, index);
  if (p) p->rightMode = mode;
  return p != nullptr;
}
double ParticleModifier::GetPointLeftTangent(int param, int index) const {
  CurvePoint* p = Point(param, index);
  return p ? p->leftTangent : 0.0;
}
double ParticleModifier::GetPointRightTangent(int param, int index) const {
  CurvePoint* p = Point(param, index);
  return p ? p->rightTangent : 0.0;
}
bool ParticleModifier::SetPointLeftTangent(int param, int index, double tangent) {
  CurvePoint* p = Point(param, index);
  if (p) p->leftTangent = FiniteOrZero(tangent, "SetPointLeftTangent");
  return p != nullptr;
}
bool ParticleModifier::SetPointRightTangent(int param, int index, double tangent) {
  CurvePoint* p = Point(param, index);
  if (p) p->rightTangent = FiniteOrZero(tangent, "SetPointRightTangent");
  return p != nullptr;
}
maths::vector2 ParticleModifier::GetPointPosition(int param, int index) const {
  CurvePoint* p = Point(param, index);
  return p ? maths::vector2(p->offset, p->value) : maths::vector2(0.0f);
}
// The offset is not written through the point, because the curve must stay in ascending order. The
// point's index may change: with points at 0, 0.5 and 1, moving index 0 to 0.7 makes it index 1,
// so look indexes up again afterwards.
bool ParticleModifier::SetPointOffset(int param, int index, double offset) {
  ModifierCurve* curve = Curve(param);
  if (!Point(param, index)) return false;
  curve->SetPointOffset(static_cast<std::size_t>(index), offset);
  return true;
}
bool ParticleModifier::SetPointValue(int param, int index, double value) {
  CurvePoint* p = Point(param, index);
  if (p) p->value = FiniteOrZero(value, "SetPointValue");
  return p != nullptr;
}
int ParticleModifier::GetCurvePointIndex(int param, double offset) const {
  ModifierCurve* curve = Curve(param);
  return curve ? static_cast<int>(curve->GetCurvePointIndex(offset)) : 0;
}
// The curve alone, without range, randomness or multiplier. A parameter without a curve gives 0
// here, where Evaluate would use its base.
double ParticleModifier::Interpolate(int param, double offset) const {
  ModifierCurve* curve = Curve(param);
  return curve ? curve->Interpolate(static_cast<float>(offset)) : 0.0;
}

bool ParticleModifier::AddColorPoint(double offset, const maths::vector3& color) {
  if (!gradient_) return false;
  gradient_->AddColorPoint(offset, color);
  return true;
}
int ParticleModifier::GetColorPointCount() const {
  return gradient_ ? static_cast<int>(gradient_->GetColorPointCount()) : 0;
}
maths::vector3 ParticleModifier::GetColorPoint(int index) const {
  return gradient_ && index >= 0 ? gradient_->GetColorPoint(static_cast<std::size_t>(index))
                                 : maths::vector3(0.0f);
}
double ParticleModifier::GetColorOffset(int index) const {
  return gradient_ && index >= 0 ? gradient_->GetColorOffset(static_cast<std::size_t>(index)) : 0.0;
}
bool ParticleModifier::RemoveColorPoint(int index) {
  return gradient_ && index >= 0 && gradient_->RemoveColorPoint(static_cast<std::size_t>(index));
}
// White leaves a colour unchanged when multiplied, so it serves when there is no gradient.
maths::vector3 ParticleModifier::InterpolateColor(double offset) const {
  return gradient_ ? gradient_->InterpolateColor(static_cast<float>(offset)) : maths::vector3(1.0f);
}

bool ParticleModifier::SetParameter(int param, double value) {
  if (!isParameter(param)) return false;
  settings_[param].base = FiniteOrZero(value, "SetParameter");
  return true;
}
// Answers the base even when a curve overrides it. The -1 for an unknown parameter can also be a
// real base.
double ParticleModifier::GetParam(int param) const {
  return isParameter(param) ? settings_[param].base : -1.0;
}
// Held to 0 to 1 so that the factor 1 - randomness * r in Evaluate does not turn negative for r
// from 0 to 1.
bool ParticleModifier::SetParameterRandomess(int param, double amount) {
  if (!isParameter(param)) return false;
  settings_[param].randomness = std::clamp(FiniteOrZero(amount, "SetParameterRandomess"), 0.0f, 1.0f);
  return true;
}
double ParticleModifier::GetParameterRandomness(int param) const {
  return isParameter(param) ? settings_[param].randomness : 0.0;
}
// The drawn value is added to the base or curve and does not replace it. A range of 0 to 0 still
// counts as set, so the parameter is active and varies per particle.
bool ParticleModifier::SetRandomBetween(int param, double min, double max) {
  if (!isParameter(param)) return false;
  settings_[param].range =
      std::pair(FiniteOrZero(min, "SetRandomBetween"), FiniteOrZero(max, "SetRandomBetween"));
  return true;
}
bool ParticleModifier::SetParamMultiplier(int param, double multiplier) {
  if (!isParameter(param)) return false;
  settings_[param].multiplier = FiniteOrZero(multiplier, "SetParamMultiplier");
  return true;
}
void ParticleModifier::ResetParamMultiplier() {
  for (Setting& s : settings_) s.multiplier = 1.0f;
}
void ParticleModifier::SetGravity(const maths::vector3& g) {
  gravity_ = {FiniteOrZero(g.x, "SetGravity"), FiniteOrZero(g.y, "SetGravity"),
              FiniteOrZero(g.z, "SetGravity")};
}

// True when any setting differs from its neutral start. A factor with base 1 and nothing else set
// is inactive, while another parameter with base 1 is active.
bool ParticleModifier::isActive(int param) const {
  const Setting& s = settings_[param];
  return s.curve || s.range || s.randomness != 0.0f || s.multiplier != 1.0f ||
         s.base != (isFactor(param) ? 1.0f : 0.0f);
}

// One random number r serves both random steps, so the draws nearest the range's second value are
// also cut the most. With base 2, range 1 to 3, randomness 0.2, multiplier 2 and r 0.5: 2 + 2 is
// 4, times 0.9 is 3.6, times 2 is 7.2.
float ParticleModifier::Evaluate(int param, float t, float r) const {
  const Setting& s = settings_[param];
  float v = s.curve ? s.curve->Interpolate(t) : s.base;
  if (s.range) v += s.range->first + (s.range->second - s.range->first) * r;
  return v * (1.0f - s.randomness * r) * s.multiplier;
}

}  // namespace glimmora::tamrixcore

namespace glimmora::tamrixcore {

// A number is drawn only where a range or randomness uses it; otherwise 0 stands in and leaves the
// result unchanged.
float ParticleModifier::Evaluate(int param, float t, std::uint32_t seed) const {
  const Setting& s = settings_[param];
  const bool random = s.range || s.randomness != 0.0f;
  return Evaluate(param, t, random ? ParameterRandom(seed, param) : 0.0f);
}

// A curve counts because particles differ in age. The multiplier does not, being the same for all
// of them.
bool ParticleModifier::VariesPerParticle(int param) const {
  const Setting& s = settings_[param];
  return s.curve || s.range || s.randomness != 0.0f;
}

// The steps of Evaluate, each over all n values: the curve (or the base), then the random part and
// the multiplier. Where there is no random number it is 0, and the steps it would take are exact
// no-ops (adding 0 is left out only where there is no range, multiplying by 1 - randomness * 0).
void ParticleModifier::EvaluateEach(int param, const float* t, const std::uint32_t* seeds, float* out,
                                    std::size_t n) const {
  const Setting& s = settings_[param];
  // Fills out first, since the steps below read it back and change it in place. Offsets are read
  // only when there is a curve.
  if (s.curve)
    s.curve->InterpolateEach(t, out, n);
  else
    std::fill(out, out + n, s.base);
  // The operations and their order follow Evaluate exactly; regrouping them could change the
  // rounding, and the two would no longer agree. Seeds are read only in this branch.
  if (s.range || s.randomness != 0.0f) {
    for (std::size_t i = 0; i < n; ++i) {
      const float r = ParameterRandom(seeds[i], param);
      float v = out[i];
      if (s.range) v += s.range->first + (s.range->second - s.range->first) * r;
      out[i] = v * (1.0f - s.randomness * r) * s.multiplier;
    }
    return;
  }
  // With no random part and a multiplier of 1, out already holds the result and the pass is
  // skipped.
  if (s.multiplier != 1.0f)
    for (std::size_t i = 0; i < n; ++i) out[i] = out[i] * (1.0f - s.randomness * 0.0f) * s.multiplier;
}

// Needs a gradient: unlike InterpolateColor, it has no white to fall back on, so the caller must
// know that one is set.
void ParticleModifier::InterpolateColorEach(const float* offsets, maths::vector3* out, std::size_t n) const {
  gradient_->InterpolateColorEach(offsets, out, n);
}

}  // namespace glimmora::tamrixcore
