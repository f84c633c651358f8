/*
 * Holds a node's animation, frame player and particles still until a delay has passed, then starts
 * them once. _OnStart collects the components and starts the clock; _OnUpdate walks the state from
 * RESET through STOP to PLAY and stays there. A call of SetDelay begins the wait again from any
 * state.
 */
#include "behaviors/utility/animation_autoplay.h"

#include <algorithm>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::utility {
namespace {

using T = AnimationAutoPlay;
using recognition::IsLive;

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, "Animation_AutoPlay");
  FloatMember(cls, "Delay", 0, 3600,
              Setter<T>([](T& self, const value::Value& v) { self.SetDelay(NumberOr(v, 0)); }));
  value::ClassBuilder<T>(classes, cls).Method("GetDelay", &T::GetDelay).Method("SetDelay", &T::SetDelay);
  return cls;
}

}  // namespace

void RegisterAnimationAutoPlay(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<AnimationAutoPlay>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
  core::RegisterBehaviorClassFile<AnimationAutoPlay>(kAnimationAutoPlayPath, classes);
}

std::span<const BoundField<T>> AnimationAutoPlay::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"Delay", bound::Read<&T::delay_>,
       [](T& self, const value::Value& v) { self.SetDelay(NumberOr(v, 0)); }}};
  return kFields;
}

double AnimationAutoPlay::Now() const {
  return runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
}

void AnimationAutoPlay::SetDelay(double seconds) {
  // The same range as the Delay member is described with; 5000 is held as 3600 and -1 as 0.
  delay_ = std::clamp(seconds, 0.0, 3600.0);
  clockStart_ = Now();
  // Before _OnStart the component pointers are null, so this does nothing then; the RESET state
  // still stays, and the first update only turns it to STOP.
  Reset();
  state_ = State::RESET;
}

void AnimationAutoPlay::_OnStart() {
  const auto node = recognition::LiveAs<tamrixcore::Node>(rawget("Node"));
  if (node) {
    animation_ = node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
    player_ = node->GetComponentAs<tamrixcore::FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER);
    particle_ = node->GetComponentAs<tamrixcore::ParticleComponent>(tamrixcore::CT_PARTICLE);
  }
  // Restarted here, so time between an earlier SetDelay and the start does not count towards the
  // delay.
  clockStart_ = Now();
}

void AnimationAutoPlay::_OnUpdate(double /*frameTime*/) {
  switch (state_) {
    case State::STOP:
      // Runs in the frame that plays too, so Play follows directly on a stop. With a delay of 2,
      // exactly 2 seconds elapsed still wait and 2.01 play.
      Stop();
      if (Now() - clockStart_ > delay_) {
        Play();
        state_ = State::PLAY;
      }
      break;
    case State::RESET:
      state_ = State::STOP;
      break;
    case State::PLAY:
      break;
  }
}

void AnimationAutoPlay::Stop() {
  // A node need not carry all three kinds of component, so each is checked on its own.
  if (IsLive(animation_)) animation_->Stop();
  if (IsLive(player_)) player_->StopEntities();
  if (IsLive(particle_)) particle_->Stop();
}

void AnimationAutoPlay::Play() {
  if (IsLive(animation_)) animation_->Play();
  if (IsLive(player_))  // each sequence from where it stands, looping as stored
    for (std::size_t i = 0; i < player_->Entities().size(); ++i) player_->Play(static_cast<std::int64_t>(i));
  if (IsLive(particle_)) particle_->Play();
}

void AnimationAutoPlay::Reset() {
  if (IsLive(animation_)) animation_->Reset();
  if (IsLive(player_)) player_->Reset();
  if (IsLive(particle_)) particle_->Reset();
}

}  // namespace glimmora::behaviors::utility
