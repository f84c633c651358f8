#pragma once
// CPUEmitter: a node that emits, ages, moves and draws particles on the processor. Its affectors
// (made by kind, switched on and off, never removed) give each new particle its values and its
// start point; its particle modifier varies parameters over each particle's life; its particle
// renderer draws them (particle_renderer.h). Particles live in the emitter's own space, so they
// follow the emitter's transform.
//
// Emission: CONTINUS emits the density (particles per second) continuously; ONE_SHOT emits the
// density once, as one burst, at the first update after it starts; ONE_SHOT_LOOP bursts again
// whenever no particle is left. Life: LT_NORMAL particles die at the end of their life, LT_LOOP
// particles are born again in their place, LT_LIVE particles stay at the end of their life. A
// particle born in an update has lived the whole update. The defaults are CONTINUS and LT_NORMAL.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/particle_modifier.h"
#include "platform/tamrixcore/particles/particle_renderer.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

// The constants every particle emitter shares.
class IParticleEmitter {
 public:
  enum SpawnType : int { ONE_SHOT = 0, ONE_SHOT_LOOP, CONTINUS };
  enum LifeType : int { LT_NORMAL = 0, LT_LOOP, LT_LIVE };
};

class CPUEmitter : public Node, public IParticleEmitter {
  GLIMMORA_ENGINE_TYPE()
 public:
  using Node::Node;
  // An emitter that lies in no scene (nothing draws it until it is attached to one).
  static std::shared_ptr<CPUEmitter> MakeFreeStanding();

  // A new affector of the kind, attached and enabled; null, with a message, for a kind outside the
  // engine's list.
  AffectorPtr CreateAffector(int kind);
  const std::vector<AffectorPtr>& GetAffectors() const { return affectors_; }
  // The emitter's one modifier, made on the first call.
  ModifierPtr AddModifier();
  ModifierPtr GetModifier() const { return modifier_; }
  ParticleRendererPtr GetParticleRenderer();
  std::shared_ptr<TransformComponent> GetTransform();

  void SetSpwanType(int type);
  int GetSpwanType() const { return spawnType_; }
  void SetLifeType(int type);
  int GetLifeType() const { return lifeType_; }
  void SetParticleWidth(double width) { GetParticleRenderer()->SetParticleWidth(width); }
  void SetParticleHeight(double height) { GetParticleRenderer()->SetParticleHeight(height); }
  void SetSeed(std::uint32_t seed) { random_.Seed(seed); }
  // Where, in the emitter's space, the start shape lies for particles born from now on (the origin
  // unless set): an emitter that stays put can emit where a moving thing is, and what it emitted
  // stays behind.
  void SetEmissionOrigin(const maths::vector3& origin) { emissionOrigin_ = origin; }
  const maths::vector3& GetEmissionOrigin() const { return emissionOrigin_; }
  // Emits `count` particles now, spread evenly along the segment from `from` (left out) to `to`, as
  // a brush leaves particles along its way; the next update moves them with the others. Ignores the
  // spawn type; holds to the most particles the emitter may hold.
  void EmitAlong(const maths::vector3& from, const maths::vector3& to, std::size_t count);

  // Makes the renderer's renders; CreateResource then builds their materials (false when the
  // billboard render cannot be built).
  bool Initialize();
  bool CreateResource();
  bool isInitialized() const { return initialized_; }
  // Advances the simulation by `span` seconds and writes the particles into the renders. A span
  // that is negative or not a number is refused with a message.
  void Update(double span);
  void Start();
  void Stop() { emitting_ = false; }
  void Enable() { enabled_ = true; }
  // A disabled emitter neither updates nor draws; its particles wait.
  void Disable();
  // Drops every particle and starts again (a burst is due again).
  void Reset();
  bool isEmitting() const { return emitting_; }
  bool isEnabled() const { return enabled_; }

  const ParticlePool& Particles() const { return pool_; }
  std::size_t GetParticleCount() const { return pool_.Count(); }
  double GetTime() const { return time_; }

  void Release() override;

 private:
  void Emit(const EmitterSettings& settings, double span);
  void EmitCount(const EmitterSettings& settings, std::size_t count);
  void EmitCountAlong(const EmitterSettings& settings, std::size_t count, const maths::vector3& from,
                      const maths::vector3& to);
  std::vector<AffectorPtr> affectors_;
  ModifierPtr modifier_;
  ParticleRendererPtr renderer_;
  ParticlePool pool_;
  ParticleRandom random_;
  int spawnType_ = CONTINUS, lifeType_ = LT_NORMAL;
  bool initialized_ = false, emitting_ = true, enabled_ = true, burstDue_ = true;
  double debt_ = 0.0, time_ = 0.0;
  maths::vector3 emissionOrigin_{0.0f};
};

using CPUEmitterPtr = std::shared_ptr<CPUEmitter>;

}  // namespace glimmora::tamrixcore
