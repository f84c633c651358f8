/*
 * Gives each particle part its engine type record and holds the two rules that depend on a part's
 * type field. A record is built on the first call of its Type(), with a factory that
 * default-constructs the part.
 */
#include "platform/tamrixcore/particle_parts.h"

namespace glimmora::tamrixcore {
namespace {

template <class T>
value::NativeTypeRecord::PlainFactory MakerOf() {
  return [](const value::NativePtr&, bool) -> value::NativePtr { return std::make_shared<T>(); };
}

}  // namespace

#define GLIMMORA_PARTICLE_PART(Class)                                                             \
  const value::NativeTypeRecord& Class::Type() {                                                  \
    static const value::NativeTypePtr record = MakeEngineType(#Class, nullptr, MakerOf<Class>()); \
    return *record;                                                                               \
  }
GLIMMORA_PARTICLE_PART(ParticleCurve)
GLIMMORA_PARTICLE_PART(ColorGradient)
GLIMMORA_PARTICLE_PART(ParticleColor)
GLIMMORA_PARTICLE_PART(ParticleDistribution)
GLIMMORA_PARTICLE_PART(ColorDistribution)
GLIMMORA_PARTICLE_PART(ParticleEmitter)
#undef GLIMMORA_PARTICLE_PART

bool ParticleEmitter::SetRadius(double radius) {
  // The shape must be set first: a refused call returns false and leaves the stored radius as it
  // was.
  if (EmitterShapeType != EST_SPHERE && EmitterShapeType != EST_CIRCLE) return false;
  Radius = radius;
  return true;
}

// With constants 2 and 5 a random range gives {2, 5} and a constant gives {2, 2}, so a caller can
// treat both as a range.
ConstantRange ConstantRangeOf(const ParticleDistribution& distribution) {
  if (distribution.DistributionType == PDT_RANDOM_RANGE)
    return {distribution.ConstMinValue, distribution.ConstMaxValue};
  return {distribution.ConstMinValue, distribution.ConstMinValue};
}

}  // namespace glimmora::tamrixcore
