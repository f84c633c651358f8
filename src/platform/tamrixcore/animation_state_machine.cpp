#include "platform/tamrixcore/animation_state_machine.h"

#include <algorithm>
#include <cmath>

namespace glimmora::tamrixcore {
namespace {

template <class T>
std::shared_ptr<T> Owned(const std::vector<std::shared_ptr<T>>& list, const T* item) {
  for (const auto& entry : list)
    if (entry.get() == item) return entry;
  return nullptr;
}

template <class T>
std::shared_ptr<T> ById(const std::vector<std::shared_ptr<T>>& list, const std::string& id) {
  // Of several entries with one id the last counts, as the newest.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->GetStaticID() == id) return *it;
  return nullptr;
}

}  // namespace

std::shared_ptr<MachineState> AnimationStateMachine::CreateState() {
  auto state = std::make_shared<MachineState>();
  States.push_back(state);
  return state;
}

std::shared_ptr<MachineTransition> AnimationStateMachine::CreateTransition(const MachineState& from,
                                                                           const MachineState& to) {
  auto source = Owned(States, &from), destination = Owned(States, &to);
  if (!source || !destination) return nullptr;
  auto transition = std::make_shared<MachineTransition>();
  transition->source_ = std::move(source);
  transition->destination_ = std::move(destination);
  transition->SrcId = from.GetStaticID();
  transition->DstId = to.GetStaticID();
  auto condition = std::make_shared<MachineCondition>();
  condition->SetStaticID("condition1");
  transition->Conditions.push_back(std::move(condition));
  Transitions.push_back(transition);
  return transition;
}

std::shared_ptr<MachineParameter> AnimationStateMachine::CreateParameter(std::int64_t type) {
  auto parameter = std::make_shared<MachineParameter>(type);
  Parameters.push_back(parameter);
  return parameter;
}

bool AnimationStateMachine::SetParameterToCondition(const std::string& transitionId,
                                                    const std::string& conditionId,
                                                    const std::string& parameterId) {
  auto transition = ById(Transitions, transitionId);
  if (!transition) return false;
  auto condition = ById(transition->Conditions, conditionId);
  if (!condition) return false;
  for (std::size_t i = Parameters.size(); i-- > 0;) {
    if (Parameters[i]->GetStaticID() != parameterId) continue;
    condition->ParamIndex = static_cast<std::int64_t>(i);
    return true;
  }
  return false;
}

bool AnimationStateMachine::SetDefaultState(const std::shared_ptr<MachineState>& state) {
  if (!state || !Owned(States, state.get())) return false;
  default_ = state;
  return true;
}

bool AnimationStateMachine::SetBoolValue(const std::string& name, bool value) {
  bool found = false;
  for (const auto& parameter : Parameters) {
    if (parameter->Name != name) continue;
    parameter->BoolValue = value;
    found = true;
  }
  return found;
}

void AnimationStateMachine::Run() {
  running_ = true;
  active_ = nullptr;
  Enter(default_);
}

void AnimationStateMachine::Stop() {
  running_ = false;
  active_ = nullptr;
  current_ = nullptr;
  finished_ = false;
  stateTime_ = sourceTime_ = transitionTime_ = 0.0;
}

void AnimationStateMachine::Enter(std::shared_ptr<MachineState> state) {
  current_ = std::move(state);
  stateTime_ = 0.0;
  finished_ = false;
}

std::shared_ptr<MachineState> AnimationStateMachine::TransitionTarget() const {
  return active_ ? active_->Destination() : nullptr;
}

double AnimationStateMachine::TransitionWeight() const {
  if (!active_) return 0.0;
  if (active_->Duration <= 0.0) return 1.0;
  return std::clamp(transitionTime_ / active_->Duration, 0.0, 1.0);
}

bool AnimationStateMachine::Holds(const MachineTransition& transition) const {
  if (transition.Conditions.empty()) return false;
  return std::all_of(transition.Conditions.begin(), transition.Conditions.end(), [this](const auto& c) {
    const auto index = c->ParamIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(Parameters.size())) return false;
    const MachineParameter& parameter = *Parameters[static_cast<std::size_t>(index)];
    return parameter.Type == MachineParameter::kBoolean ? parameter.BoolValue : parameter.NumberValue != 0.0;
  });
}

// Moves a clip's play position: a looping clip wraps, one that plays once stops at its end (and
// answers true there).
bool AnimationStateMachine::PlayClip(const MachineState& state, double seconds, const ClipPlayer& player,
                                     double& time) {
  const ClipInfo clip = player.Clip(state.MotionName());
  time += seconds;
  if (clip.seconds <= 0.0) {
    time = 0.0;
    return !clip.loops;
  }
  if (clip.loops) {
    time = std::fmod(time, clip.seconds);
    return false;
  }
  if (time < clip.seconds) return false;
  time = clip.seconds;
  return true;
}

void AnimationStateMachine::Advance(double seconds, const ClipPlayer& player) {
  if (!running_ || !current_ || !(seconds >= 0.0)) return;
  if (active_) {
    // The destination's clip plays in stateTime_ while the source's plays on in sourceTime_, fading.
    transitionTime_ += seconds;
    const auto& target = active_->Destination();
    PlayClip(*current_, seconds, player, sourceTime_);
    if (!target) {
      active_ = nullptr;
      return;
    }
    finished_ = PlayClip(*target, seconds, player, stateTime_);
    if (transitionTime_ >= active_->Duration) {
      current_ = target;
      active_ = nullptr;
      sourceTime_ = 0.0;
    }
    return;
  }
  for (const auto& transition : Transitions) {
    if (transition->Source() != current_ || !Holds(*transition)) continue;
    active_ = transition;
    transitionTime_ = 0.0;
    sourceTime_ = stateTime_;
    stateTime_ = 0.0;
    finished_ = false;
    return;
  }
  finished_ = PlayClip(*current_, seconds, player, stateTime_);
}

}  // namespace glimmora::tamrixcore
