#pragma once
// The constants of the engine's particle system as scripts and descriptions pass them: affector
// kinds, the sizes of range values and the emit-from modes of the start shapes.
namespace glimmora::tamrixcore {

// Affector kinds (CPUEmitter::CreateAffector). Kinds 22 to 27 are start shapes; the emitter emits
// from the last enabled one (a point at the origin without one).
enum EmitterAffectorType : int {
  EA_PARTICLE_DENSITY = 0,
  EA_PARTICLE_LIFE,
  EA_PARTICLE_SPEED,
  EA_PARTICLE_ACCELERATION,
  EA_PARTICLE_SIZE,
  EA_PARTICLE_SIZE_CURVATURE,
  EA_PARTICLE_COLOR,
  EA_PARTICLE_COLOR_CURVATURE,
  EA_PARTICLE_SPIN,
  EA_PARTICLE_POSITION_NOISE,
  EA_PARTICLE_AXIS_NOISE,
  EA_PARTICLE_STRETCH,
  EA_PARTICLE_ROTATION,
  EA_PARTICLE_DISTRUBANCE,
  EA_PARTICLE_MAX_SIZE,
  EA_PARTICLE_ANIMATION_TILES,
  EA_PARTICLE_ANIMATION_MODE,
  EA_PARTICLE_ANIMATION_ROW,
  EA_PARTICLE_ANIMATION_CYCLES,
  EA_PARTICLE_ANIMATION_CONSTANT_FRAME,
  EA_PARTICLE_ANIMATION_START_FRAME,
  EA_PARTICLE_ANIMATION,
  EA_PARTICLE_SPHERE,
  EA_PARTICLE_CONE,
  EA_PARTICLE_BOX,
  EA_PARTICLE_CIRCLE,
  EA_PARTICLE_HEMISPHERE,
  EA_PARTICLE_MESH,
  EA_PARTICLE_COUNT,
};

// How many reals the minimum and maximum of a range carry.
enum DataSizeType : int { DST_VECTOR1 = 0, DST_VECTOR2, DST_VECTOR3, DST_VECTOR4 };

// Where a start shape emits from: its volume, its surface (shell) or, for a cone, its base only.
enum EmitFromMode : int { EFM_VOLUME = 0, EFM_SHELL, EFM_BASE };

// The greatest number of particles an emitter holds unless its max-size affector says otherwise,
// and the ceiling of what it may say: a description asking for more is clamped.
inline constexpr int kDefaultMaxParticles = 1000;
inline constexpr int kParticleCeiling = 100000;

}  // namespace glimmora::tamrixcore
