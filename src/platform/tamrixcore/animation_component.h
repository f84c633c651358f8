#pragma once
// AnimationComponent: key-frame animations by name (their file paths), one current, played by the
// scene's update. The curves themselves come with the mesh data of the GPU side; the component keeps
// each clip's frame count and rate and the play state.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class AnimationComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit AnimationComponent(const std::shared_ptr<Node>& host) : IComponent(CT_ANIMATION, host) {}

  // Adds or replaces a clip; the first clip becomes the current one.
  void AddAnimation(const std::string& name, std::int64_t frames, double frameRate);
  // False for an unknown name.
  bool SetCurrentAnimation(const std::string& name);
  const std::string& GetCurrentAnimationName() const { return current_; }
  std::vector<std::string> GetAnimationNames() const;

  void Play() { clock_.Play(); }
  void Stop() { clock_.Stop(); }
  void Pause() { clock_.Pause(); }
  void Reset() { clock_.Reset(); }
  // To a frame (from 0) inside the playing interval.
  void Reset(double frame) { clock_.Reset(frame); }
  void SetLoop(bool loop) { clock_.Loop = loop; }
  bool GetLoop() const { return clock_.Loop; }
  // The playing interval in frames from 0, both ends included (the whole clip until set); false for
  // a reversed pair or a component without a clip.
  bool SetAnimationInterval(double from, double to) { return clock_.SetInterval(from, to); }
  std::pair<double, double> GetAnimationInterval() const { return clock_.Interval(); }
  AnimationState GetAnimationStatus() const { return clock_.State(); }
  std::int64_t GetCurrentFrameID() const { return clock_.CurrentFrame(); }
  AnimationClock& Clock() { return clock_; }
  const AnimationClock& Clock() const { return clock_; }

  bool AutoPlay = false;
  // Makes the resource: with AutoPlay set, starts playing.
  bool CreateResource();

 protected:
  void OnUpdate(double timespan) override { clock_.Advance(timespan); }

 private:
  std::map<std::string, std::pair<std::int64_t, double>> clips_;
  std::string current_;
  AnimationClock clock_;
};

}  // namespace glimmora::tamrixcore
