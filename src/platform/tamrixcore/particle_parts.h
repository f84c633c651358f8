#pragma once
// The parts of a particle description: the emitter, value and colour distributions, curves,
// gradients and colour constants. The particle update service reads them; scene bundles store them
// inside their particle component, and loading fills the parts a component already owns.
#include <memory>

#include "maths/maths.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

// How a distribution gives its value.
enum ParticleDistributionType : int { PDT_CONSTANT = 0, PDT_RANDOM_RANGE, PDT_CURVE, PDT_RANDOM_CURVE };
// Where an emitter emits.
enum EmitterShapeType : int { EST_POINT = 0, EST_SPHERE, EST_CIRCLE, EST_BOX };

// A curve over the particle's life, scaled.
class ParticleCurve : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  int Mode = 0;
  double Scale = 1.0;
};

class ColorGradient : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  int Mode = 0;
};

// A colour constant; distributions hand out copies of theirs and take copies back.
class ParticleColor : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  ParticleColor() = default;
  explicit ParticleColor(const maths::vector4& rgba) : Rgba(rgba) {}
  maths::vector4 Rgba{1.0f, 1.0f, 1.0f, 1.0f};
};

class ParticleDistribution : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  int DistributionType = PDT_CONSTANT;  // member "Type"
  double MinValue = 0.0, MaxValue = 0.0;
  double ConstMinValue = 0.0, ConstMaxValue = 0.0;
  const std::shared_ptr<ParticleCurve> MinCurve = std::make_shared<ParticleCurve>();
  const std::shared_ptr<ParticleCurve> MaxCurve = std::make_shared<ParticleCurve>();
};

class ColorDistribution : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  int DistributionType = PDT_CONSTANT;  // member "Type"
  maths::vector4 ConstMinValue{1.0f, 1.0f, 1.0f, 1.0f}, ConstMaxValue{1.0f, 1.0f, 1.0f, 1.0f};
  const std::shared_ptr<ColorGradient> MinGradient = std::make_shared<ColorGradient>();
  const std::shared_ptr<ColorGradient> MaxGradient = std::make_shared<ColorGradient>();
  const std::shared_ptr<ParticleCurve> MinAlphaCurve = std::make_shared<ParticleCurve>();
  const std::shared_ptr<ParticleCurve> MaxAlphaCurve = std::make_shared<ParticleCurve>();
};

// The emitter of a particle component. Its shape decides which of the shape's members it keeps:
// a radius only for spheres and circles.
class ParticleEmitter : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  int EmitterShapeType = EST_POINT;
  double Radius = 0.0;
  double Rate = 10.0;
  bool SetRadius(double radius);
  const std::shared_ptr<ParticleDistribution> StartSize = std::make_shared<ParticleDistribution>();
  const std::shared_ptr<ColorDistribution> StartColor = std::make_shared<ColorDistribution>();
  // Particles per second emitted while the emitter stands still (a brush emits by distance instead,
  // with a rate over time of 0).
  const std::shared_ptr<ParticleDistribution> EmissionRateOverTime = std::make_shared<ParticleDistribution>();
  // Particles per unit of distance the particles' node travels: a brush's trail.
  const std::shared_ptr<ParticleDistribution> EmissionRateOverDistance =
      std::make_shared<ParticleDistribution>();
  // Seconds a particle lives and its speed (units per second, leaving along +y of the emitter's
  // space); a life of 0 or less stands for the engine's one second.
  const std::shared_ptr<ParticleDistribution> StartLifetime = std::make_shared<ParticleDistribution>();
  const std::shared_ptr<ParticleDistribution> StartSpeed = std::make_shared<ParticleDistribution>();
};

// A distribution's constant range: its minimum to its maximum for a random range, its minimum for
// the other types (curves are not evaluated here).
struct ConstantRange {
  double min = 0.0, max = 0.0;
};
ConstantRange ConstantRangeOf(const ParticleDistribution& distribution);

}  // namespace glimmora::tamrixcore
