#pragma once
// ParticleComponent and AudioComponent: components whose work lies elsewhere (the particle update
// service, the host's sound player); they hold the state that loading and scripts set and read.
#include <memory>
#include <string>

#include "platform/engine/animation_clock.h"
#include "platform/engine/component.h"

namespace glimmora::engine {

class ParticleComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit ParticleComponent(const std::shared_ptr<Node>& host) : IComponent(CT_PARTICLE, host) {}
  bool AutoPlay = false;
  std::string Path;
  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

 private:
  bool playing_ = false;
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

}  // namespace glimmora::engine
