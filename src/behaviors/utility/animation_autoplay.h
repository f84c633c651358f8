#pragma once
// Animation_AutoPlay ("scrs:behavior/animation_autoplay"): starts its node's animation, frame-player
// and particle components once `Delay` seconds (0 to 3600) have passed since start, on the core
// timer's clock. Until then it stops them in every frame; strictly more than `Delay` plays them.
//
// SetDelay clamps, stores, restarts the clock, resets the collected components and sets RESET (the
// bundle reader and the inspector set Delay through it); in RESET the next frame only turns to STOP.
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/particle_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::utility {

inline constexpr const char* kAnimationAutoPlayPath = "scrs:behavior/animation_autoplay";

class AnimationAutoPlay : public BoundBehavior<AnimationAutoPlay> {
 public:
  enum class State { PLAY, STOP, RESET };

  explicit AnimationAutoPlay(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  void SetDelay(double seconds);
  double GetDelay() const { return delay_; }
  State GetState() const { return state_; }

  static std::span<const BoundField<AnimationAutoPlay>> BoundFields();

 protected:
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;

 private:
  double Now() const;
  void Stop();
  void Play();
  void Reset();

  runtime::Runtime& runtime_;
  double delay_ = 0;
  State state_ = State::STOP;
  double clockStart_ = 0;
  std::shared_ptr<tamrixcore::AnimationComponent> animation_;
  std::shared_ptr<tamrixcore::FrameAnimationComponent> player_;
  std::shared_ptr<tamrixcore::ParticleComponent> particle_;
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterAnimationAutoPlay(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::utility
