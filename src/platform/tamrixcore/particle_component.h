#pragma once
// ParticleComponent, the particles of a node on a CPU emitter, and AudioComponent, whose work lies
// elsewhere (the host's sound player): they hold the state that loading and scripts set and read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/particle_parts.h"

namespace glimmora::tamrixcore {

// The version of the particle description layout a component holds; components made now hold the
// current one, older stored components are version 1.
inline constexpr int kCurrentParticleVersion = 2;

class CPUEmitter;
class ParticleAffector;

// The particles of a node, simulated and drawn by a CPU emitter (particles/cpu_emitter.h) that the
// component makes at its first update while playing on a node of a scene: a sibling of its node
// (under the same parent), which stays put, so particles born where the node is stay behind when it
// moves. Each update the component hands the emitter its description: particles per second
// (`EmissionRateOverTime`), per unit of distance the node travelled (`EmissionRateOverDistance`,
// spread along the way), their life, speed, size (`StartSize` times the size factor) and colour
// (`StartColor` tinted by the RGB colour), and the resource type the cameras pick it by; then
// advances it by the update's span (a negative one, a video that went back, advances nothing but
// still follows the node). The particles are flat billboards of their colour.
class ParticleComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  static constexpr const char* kMaterialPath = "comm:documents/material/flatcolor.material";

  explicit ParticleComponent(const std::shared_ptr<Node>& host) : IComponent(CT_PARTICLE, host) {}
  ~ParticleComponent() override;
  bool AutoPlay = false;
  std::string Path;
  int PaticleVersion = kCurrentParticleVersion;
  // Playing starts the emission; stopping ends both (the particles alive wait); a reset drops the
  // particles alive.
  void Play();
  void Stop();
  void Reset();
  bool isPlaying() const { return playing_; }
  // Ends the emission of new particles; those alive live on while the component plays.
  void StopEmitting();
  bool isEmitting() const { return emitting_; }
  int Resets() const { return resets_; }
  void SetParticleVisibility(bool show);
  bool isParticleVisible() const { return visible_; }
  // A factor on the particles' size, and an RGB colour (0xRRGGBB) they are tinted with; white leaves
  // them as authored.
  void SetAdjustSize(double scale) { adjustSize_ = scale; }
  double GetAdjustSize() const { return adjustSize_; }
  void SetAdjustColor(std::int64_t color) { adjustColor_ = color; }
  std::int64_t GetAdjustColor() const { return adjustColor_; }
  const std::shared_ptr<ParticleEmitter>& GetEmitter() const { return emitter_; }
  // The resource type of the particles' render (a camera draws only renders of its own type).
  void SetResourceType(int type) { resourceType_ = type; }
  int GetResourceType() const { return resourceType_; }

  // The emitter the component owns (filled in place when the component is read).
  const std::shared_ptr<ParticleEmitter>& Emitter() const { return emitter_; }
  // The CPU emitter that simulates and draws the particles; null before the first update that made it.
  const std::shared_ptr<CPUEmitter>& CpuEmitter() const { return cpuEmitter_; }
  // Evolvers by kind, in the order they were added; a kind already present is not added again.
  void AddEvolver(int kind);
  const std::vector<int>& Evolvers() const { return evolvers_; }
  // Builds the particle system from the emitter and evolvers (counts the builds).
  void CreateResource() { ++resourceBuilds_; }
  int ResourceBuilds() const { return resourceBuilds_; }

 protected:
  void OnUpdate(double timespan) override;
  void OnDestroy() override;

 private:
  bool MakeCpuEmitter();
  void Describe();
  void EmitAlongTheWay();
  std::shared_ptr<ParticleAffector> AffectorOf(int kind);

  bool playing_ = false;
  bool emitting_ = false;
  bool visible_ = true;
  int resets_ = 0;
  double adjustSize_ = 1.0;
  std::int64_t adjustColor_ = 0xFFFFFF;
  int resourceType_ = 0;
  std::shared_ptr<ParticleEmitter> emitter_ = std::make_shared<ParticleEmitter>();
  std::vector<int> evolvers_;
  int resourceBuilds_ = 0;
  std::shared_ptr<CPUEmitter> cpuEmitter_;
  std::vector<std::shared_ptr<ParticleAffector>> affectors_;  // by the kinds the component sets
  std::optional<maths::vector3> lastOrigin_;  // where the node was at the last update, in the emitter's space
  double distanceDebt_ = 0.0;                 // the part of a particle the way so far owes
};

class AudioComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit AudioComponent(const std::shared_ptr<Node>& host) : IComponent(CT_AUDIO, host) {}
  std::string Path;
  bool Loop = false;
  double Volume = 1.0;
  void Play() {
    state_ = AS_PLAYING;
    paused_ = false;
  }
  void Stop() {
    state_ = AS_STOP;
    paused_ = false;
  }
  // Holds a playing sound where it is; Play goes on from there.
  void Pause() {
    if (state_ != AS_PLAYING) return;
    state_ = AS_STOP;
    paused_ = true;
  }
  bool isPaused() const { return paused_; }
  AnimationState GetStatus() const { return state_; }

 private:
  AnimationState state_ = AS_STOP;
  bool paused_ = false;
};

}  // namespace glimmora::tamrixcore
