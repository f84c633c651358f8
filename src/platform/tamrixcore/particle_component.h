#pragma once
// ParticleComponent and AudioComponent: components whose work lies elsewhere (the particle update
// service, the host's sound player); they hold the state that loading and scripts set and read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/particle_parts.h"

namespace glimmora::tamrixcore {

// The version of the particle description layout a component holds; components made now hold the
// current one, older stored components are version 1.
inline constexpr int kCurrentParticleVersion = 2;

class ParticleComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ParticleComponent(const std::shared_ptr<Node>& host) : IComponent(CT_PARTICLE, host) {}
  bool AutoPlay = false;
  std::string Path;
  int PaticleVersion = kCurrentParticleVersion;
  // Playing starts the emission; stopping ends both; a reset drops the particles alive.
  void Play() { playing_ = emitting_ = true; }
  void Stop() { playing_ = emitting_ = false; }
  void Reset() { ++resets_; }
  bool isPlaying() const { return playing_; }
  // Ends the emission of new particles; those alive live on while the component plays.
  void StopEmitting() { emitting_ = false; }
  bool isEmitting() const { return emitting_; }
  int Resets() const { return resets_; }
  void SetParticleVisibility(bool show) { visible_ = show; }
  bool isParticleVisible() const { return visible_; }
  // A factor on the particles' size, and an RGB colour (0xRRGGBB) they are tinted with; white leaves
  // them as authored.
  void SetAdjustSize(double scale) { adjustSize_ = scale; }
  double GetAdjustSize() const { return adjustSize_; }
  void SetAdjustColor(std::int64_t color) { adjustColor_ = color; }
  std::int64_t GetAdjustColor() const { return adjustColor_; }
  const std::shared_ptr<ParticleEmitter>& GetEmitter() const { return emitter_; }

  // The emitter the component owns (filled in place when the component is read).
  const std::shared_ptr<ParticleEmitter>& Emitter() const { return emitter_; }
  // Evolvers by kind, in the order they were added; a kind already present is not added again.
  void AddEvolver(int kind);
  const std::vector<int>& Evolvers() const { return evolvers_; }
  // Builds the particle system from the emitter and evolvers (counts the builds).
  void CreateResource() { ++resourceBuilds_; }
  int ResourceBuilds() const { return resourceBuilds_; }

 private:
  bool playing_ = false;
  bool emitting_ = false;
  bool visible_ = true;
  int resets_ = 0;
  double adjustSize_ = 1.0;
  std::int64_t adjustColor_ = 0xFFFFFF;
  std::shared_ptr<ParticleEmitter> emitter_ = std::make_shared<ParticleEmitter>();
  std::vector<int> evolvers_;
  int resourceBuilds_ = 0;
};

class AudioComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit AudioComponent(const std::shared_ptr<Node>& host) : IComponent(CT_AUDIO, host) {}
  std::string Path;
  bool Loop = false;
  double Volume = 1.0;
  void Play() { state_ = AS_PLAYING; }
  void Stop() { state_ = AS_STOP; }
  AnimationState GetStatus() const { return state_; }

 private:
  AnimationState state_ = AS_STOP;
};

}  // namespace glimmora::tamrixcore
