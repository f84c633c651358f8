#pragma once
// The values of a particle-system description as the particle node decodes them. A value is an
// object whose `mode` names its kind; decoding tests, in this order: `mode` "constant"; both
// `constantmin` and `constantmax` present (a range, whatever the mode); then "color", "twocolors",
// "twoconstants", "curve" and "gradient". Anything else decodes to nothing, as does a value whose
// fields of its kind are missing or not numbers. Each decoded value is a fresh record: changing it
// leaves the description as read.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::sticker {

struct ParticleConstant {
  double value = 0;
};
struct ParticleRange {
  double min = 0, max = 0;
};
struct ParticleColour {
  maths::vector4 colour{0.0f};
};
struct ParticleColourRange {
  maths::vector4 min{0.0f}, max{0.0f};
};
struct ParticleCurve {
  std::vector<double> time, value;
  std::optional<std::vector<double>> intangent, outtangent;
  std::optional<double> length;
};
struct ParticleGradient {
  value::Value mode;
  std::vector<double> alphatimekey, alphavalue, colortimekey, colorvalue;
};

using ParticleValue = std::variant<ParticleConstant, ParticleRange, ParticleColour, ParticleColourRange,
                                   ParticleCurve, ParticleGradient>;

std::optional<ParticleValue> DecodeParticleValue(const value::Value& given);

// The two ends of a value (constant c: (c, c); range; colour: (colour, colour); colour range), each
// as a four-component vector (a number in x); none for any other value.
std::optional<std::pair<maths::vector4, maths::vector4>> DecodeParticlePair(const value::Value& given);

// Whether a value object names the mode.
bool HasParticleMode(const value::Value& given, std::string_view mode);

}  // namespace glimmora::sticker
