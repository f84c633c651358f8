#pragma once
// ParticleModifier: what varies a CPU emitter's particles over their lives. Each parameter has an
// optional curve (at most one), a base value, a randomness amount, an optional random range and a
// multiplier; the emitter has one colour gradient and one gravity.
//
// A particle draws one random number r in [0, 1) per parameter when it is born. The value of a
// parameter at life fraction t is
//   (curve ? curve(t) : base) + (random range ? mix(min, max, r) : 0), times (1 - randomness * r),
//   times the multiplier.
// Factor parameters (alpha, scale, colour, brightness, saturation, stretch) start from a base of 1;
// every other parameter adds to what the affectors gave the particle and starts from 0.
#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/particles/modifier_curve.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class ParticleModifier : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  enum Parameter : int {
    PARAM_ALPHA = 0,
    PARAM_ANGLE,
    PARAM_ANGULAR_VELOCITY,
    PARAM_DAMPING,
    PARAM_HUE,
    PARAM_BRIGHTNESS,
    PARAM_SATURATION,
    PARAM_COLOR,
    PARAM_LINEAR_VELOCITY,
    PARAM_LINEAR_ACCEL,
    PARAM_RADIAL_ACCEL,
    PARAM_SCALE,
    PARAM_TANGENTAL_ACCEL,
    PARAM_STRETCH,
    PARAM_ROT_X,
    PARAM_ROT_Y,
    PARAM_ROT_Z,
    PARAM_EXTERNAL_FORCE_X,
    PARAM_EXTERNAL_FORCE_Y,
    PARAM_EXTERNAL_FORCE_Z,
    PARAM_VERTEX_DISTURBANCE,
    PARAM_ANIMATION_FRAME,
    PARAM_MAX,
  };
  static constexpr TangentMode TANGENT_FREE = tamrixcore::TANGENT_FREE;
  static constexpr TangentMode TANGENT_LINEAR = tamrixcore::TANGENT_LINEAR;
  static bool isParameter(int p) { return p >= 0 && p < PARAM_MAX; }
  static constexpr bool isFactor(int p) {
    return p == PARAM_ALPHA || p == PARAM_SCALE || p == PARAM_COLOR || p == PARAM_BRIGHTNESS ||
           p == PARAM_SATURATION || p == PARAM_STRETCH;
  }

  ParticleModifier();

  // Curves: adding a parameter that has one answers the one it has. Operations on a parameter
  // without a curve (or outside the table) do nothing and answer 0 or null.
  CurvePtr AddCurveParameter(int param);
  bool RemoveCurveParameter(int param);
  CurvePtr GetCurve(int param) const;
  bool AddCurvePoint(int param, const maths::vector2& point, double leftTangent, double rightTangent,
                     int leftMode, int rightMode);
  bool RemoveCurvePoint(int param, int index);
  int GetPointsCount(int param) const;
  int GetPointLeftTangentMode(int param, int index) const;
  int GetPointRightTangentMode(int param, int index) const;
  bool SetPointLeftTangentMode(int param, int index, int mode);
  bool SetPointRightTangentMode(int param, int index, int mode);
  double GetPointLeftTangent(int param, int index) const;
  double GetPointRightTangent(int param, int index) const;
  bool SetPointLeftTangent(int param, int index, double tangent);
  bool SetPointRightTangent(int param, int index, double tangent);
  maths::vector2 GetPointPosition(int param, int index) const;
  bool SetPointOffset(int param, int index, double offset);
  bool SetPointValue(int param, int index, double value);
  int GetCurvePointIndex(int param, double offset) const;
  double Interpolate(int param, double offset) const;

  // The colour gradient; its points are offsets with colours of three reals.
  void AddColorGradient() { gradient_.emplace(); }
  void RemoveColorGradient() { gradient_.reset(); }
  bool HasColorGradient() const { return gradient_.has_value(); }
  bool AddColorPoint(double offset, const maths::vector3& color);
  int GetColorPointCount() const;
  maths::vector3 GetColorPoint(int index) const;
  double GetColorOffset(int index) const;
  bool RemoveColorPoint(int index);
  maths::vector3 InterpolateColor(double offset) const;
  // InterpolateColor of each of n offsets, with the same arithmetic (the gradient must be there).
  void InterpolateColorEach(const float* offsets, maths::vector3* out, std::size_t n) const;

  // Base values, randomness, random ranges, multipliers and gravity.
  bool SetParameter(int param, double value);
  double GetParam(int param) const;
  bool SetParameterRandomess(int param, double amount);
  double GetParameterRandomness(int param) const;
  bool SetRandomBetween(int param, double min, double max);
  bool SetParamMultiplier(int param, double multiplier);
  void ResetParamMultiplier();
  void SetGravity(const maths::vector3& gravity);
  const maths::vector3& GetGravity() const { return gravity_; }

  // Whether the parameter has a curve or a setting other than its neutral base.
  bool isActive(int param) const;
  // The value of a parameter at life fraction t for a particle's random number r (see above).
  float Evaluate(int param, float t, float r) const;
  // The same with the particle's seed: its random number for the parameter is drawn only when the
  // parameter has randomness or a random range.
  float Evaluate(int param, float t, std::uint32_t seed) const;
  // Whether the value differs between particles at the same moment: a curve, a random range or
  // randomness. A parameter without any is one value for every particle and every t.
  bool VariesPerParticle(int param) const;
  // Evaluate(param, t[i], seeds[i]) into out[i] for n particles, with the same arithmetic.
  void EvaluateEach(int param, const float* t, const std::uint32_t* seeds, float* out, std::size_t n) const;

 private:
  struct Setting {
    float base = 0.0f, randomness = 0.0f, multiplier = 1.0f;
    std::optional<std::pair<float, float>> range;
    CurvePtr curve;
  };
  ModifierCurve* Curve(int param) const;
  CurvePoint* Point(int param, int index) const;
  std::array<Setting, PARAM_MAX> settings_;
  std::optional<ModifierGradient> gradient_;
  maths::vector3 gravity_{0.0f};
};

using ModifierPtr = std::shared_ptr<ParticleModifier>;

}  // namespace glimmora::tamrixcore
