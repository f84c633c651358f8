/*
 * Looks a name up in one fixed table by linear search and returns the engine constant as a plain
 * int, or nothing for an unknown name.
 */
#include "render/nodes/particle_names.h"

#include <array>
#include <utility>

#include "platform/tamrixcore/particles/cpu_emitter.h"

namespace glimmora::render {
namespace {

using tamrixcore::IParticleEmitter;
using M = tamrixcore::ParticleModifier;

// The array size must match the number of rows: a surplus row does not compile, and a missing one
// leaves a pair with an empty name and the value 0. Keys are matched letter for letter, so
// descriptions must write "Continus" and "Distrubance" as here.
constexpr std::array<std::pair<std::string_view, int>, 30> kNames{{
    {"Alpha", M::PARAM_ALPHA},
    {"Angle", M::PARAM_ANGLE},
    {"AngularVelocity", M::PARAM_ANGULAR_VELOCITY},
    {"Damping", M::PARAM_DAMPING},
    {"Hue", M::PARAM_HUE},
    {"Brightness", M::PARAM_BRIGHTNESS},
    {"Saturation", M::PARAM_SATURATION},
    {"Color", M::PARAM_COLOR},
    {"LinearVelocity", M::PARAM_LINEAR_VELOCITY},
    {"LinearAccel", M::PARAM_LINEAR_ACCEL},
    {"RadialAccel", M::PARAM_RADIAL_ACCEL},
    {"Scale", M::PARAM_SCALE},
    {"TangentAccel", M::PARAM_TANGENTAL_ACCEL},
    {"Stretch", M::PARAM_STRETCH},
    {"RotX", M::PARAM_ROT_X},
    {"RotY", M::PARAM_ROT_Y},
    {"RotZ", M::PARAM_ROT_Z},
    {"ForceX", M::PARAM_EXTERNAL_FORCE_X},
    {"ForceY", M::PARAM_EXTERNAL_FORCE_Y},
    {"ForceZ", M::PARAM_EXTERNAL_FORCE_Z},
    {"Distrubance", M::PARAM_VERTEX_DISTURBANCE},
    {"AnimationFrame", M::PARAM_ANIMATION_FRAME},
    {"Linear", tamrixcore::TANGENT_LINEAR},
    {"Free", tamrixcore::TANGENT_FREE},
    {"OneShot", IParticleEmitter::ONE_SHOT},
    {"OneShotLoop", IParticleEmitter::ONE_SHOT_LOOP},
    {"Continus", IParticleEmitter::CONTINUS},
    {"Normal", IParticleEmitter::LT_NORMAL},
    {"Loop", IParticleEmitter::LT_LOOP},
    {"Live", IParticleEmitter::LT_LIVE},
}};

}  // namespace

// The groups share one int result that does not tell them apart, so a caller asking for a spawn
// type must itself pass a spawn type's name.
std::optional<int> ParticleConstant(std::string_view name) {
  for (const auto& [key, value] : kNames)
    if (key == name) return value;
  return std::nullopt;
}

}  // namespace glimmora::render
