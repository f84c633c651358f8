/*
 * Keeps the graph of an animation state machine consistent while it is edited, and moves its play
 * position while it runs. States, transitions and parameters sit in shared lists; transitions hold
 * pointers to states, while conditions refer to parameters by list index, so edits to the
 * parameter list must renumber them. Run enters the default state, and each Advance then either
 * carries on the active transition, starts the first one that holds, or plays the current clip.
 * After states have been put into the list directly, Relink has to run before transitions can find
 * them.
 */
#include "platform/tamrixcore/animation_state_machine.h"

#include <algorithm>
#include <cmath>

namespace glimmora::tamrixcore {
namespace {

// Matches by address, not by static id, and turns a plain pointer or reference into the list's
// shared pointer. Null means the object is not in this list, which is how the machine rejects
// states of another machine.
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

// Inserts at the index from 0: at the end past it, at the start before it.
template <class T>
void InsertAt(std::vector<std::shared_ptr<T>>& list, std::shared_ptr<T> item, std::int64_t index) {
  const std::int64_t at = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(list.size()));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

// A type record whose objects scene bundles make by name.
template <class T>
value::NativeTypePtr MadeByName(const char* name) {
  return MakeEngineType(name, &IContent::Type(), [](const value::NativePtr&, bool) -> value::NativePtr {
    return std::make_shared<T>();
  });
}

}  // namespace

const value::NativeTypeRecord& MachineState::Type() {
  // The local static builds the record at the first call and keeps it, so every call returns a
  // reference to the same record. The other Type methods here work the same way.
  static const value::NativeTypePtr record = MadeByName<MachineState>("State");
  return *record;
}

const value::NativeTypeRecord& MachineCondition::Type() {
  static const value::NativeTypePtr record = MadeByName<MachineCondition>("Condition");
  return *record;
}

const value::NativeTypeRecord& MachineTransition::Type() {
  static const value::NativeTypePtr record = MadeByName<MachineTransition>("Transition");
  return *record;
}

const value::NativeTypeRecord& MachineParameter::Type() {
  static const value::NativeTypePtr record = MadeByName<MachineParameter>("Parameter");
  return *record;
}

const value::NativeTypeRecord& AnimationStateMachine::Type() {
  static const value::NativeTypePtr record = MadeByName<AnimationStateMachine>("StateMachine");
  return *record;
}

bool MachineTransition::AddCondition(const std::shared_ptr<MachineCondition>& condition,
                                     std::optional<std::int64_t> index) {
  if (!condition) return false;
  InsertAt(Conditions, condition, index.value_or(static_cast<std::int64_t>(Conditions.size())));
  return true;
}

std::shared_ptr<MachineCondition> MachineTransition::RemoveCondition(std::int64_t index) {
  if (index < 0 || index >= static_cast<std::int64_t>(Conditions.size())) return nullptr;
  // The copy keeps the condition alive past the erase, so the caller can hold on to it or add it
  // again.
  auto removed = Conditions[static_cast<std::size_t>(index)];
  Conditions.erase(Conditions.begin() + static_cast<std::ptrdiff_t>(index));
  return removed;
}

bool MachineTransition::RemoveConditionById(const std::string& id) {
  return std::erase_if(Conditions, [&id](const auto& c) { return c->GetStaticID() == id; }) > 0;
}

std::shared_ptr<MachineCondition> MachineTransition::GetConditionById(const std::string& id) const {
  return ById(Conditions, id);
}

std::shared_ptr<MachineState> AnimationStateMachine::CreateState() {
  auto state = std::make_shared<MachineState>();
  States.push_back(state);
  return state;
}

bool AnimationStateMachine::InsertState(const std::shared_ptr<MachineState>& state, std::int64_t index) {
  if (!state || Owned(States, state.get())) return false;
  InsertAt(States, state, index);
  // Transitions and a default id that were waiting for a state of this id can be linked now that
  // it is in the list.
  Relink();
  return true;
}

bool AnimationStateMachine::RemoveState(const MachineState& state) {
  // The shared copy keeps the state alive to the end of the method, even when the lists held the
  // last references to it and the caller's reference points at that same object.
  auto owned = Owned(States, &state);
  if (!owned) return false;
  std::erase_if(Transitions,
                [&owned](const auto& t) { return t->Source() == owned || t->Destination() == owned; });
  std::erase(States, owned);
  if (default_ == owned) {
    default_ = nullptr;
    // The id goes together with the pointer; if it stayed, a later Relink would look for a default
    // state by it again.
    defaultId_.clear();
  }
  // The active transition may have just left Transitions, but active_ still owns it, so its two
  // ends can be checked here. With current_ null, Advance does nothing until Run enters a state.
  if (current_ == owned || (active_ && (active_->Source() == owned || active_->Destination() == owned))) {
    active_ = nullptr;
    current_ = nullptr;
    stateTime_ = sourceTime_ = transitionTime_ = 0.0;
  }
  return true;
}

std::shared_ptr<MachineState> AnimationStateMachine::GetStateById(const std::string& id) const {
  return ById(States, id);
}

std::shared_ptr<MachineTransition> AnimationStateMachine::CreateTransition(const MachineState& from,
                                                                           const MachineState& to) {
  auto source = Owned(States, &from), destination = Owned(States, &to);
  if (!source || !destination) return nullptr;
  auto transition = std::make_shared<MachineTransition>();
  transition->source_ = std::move(source);
  transition->destination_ = std::move(destination);
  auto condition = std::make_shared<MachineCondition>();
  // Each transition made here gets a condition of this same id. They don't clash, as
  // SetParameterToCondition finds the transition first and searches only its conditions. Until it
  // is bound, the condition's index of -1 keeps the transition from starting.
  condition->SetStaticID("condition1");
  transition->Conditions.push_back(std::move(condition));
  Transitions.push_back(transition);
  return transition;
}

bool AnimationStateMachine::InsertTransition(const std::shared_ptr<MachineTransition>& transition,
                                             std::int64_t index) {
  if (!transition || Owned(Transitions, transition.get())) return false;
  // A transition that was linked before answers with its linked states' own ids, one read from
  // storage with the stored ids. Both lookups come before any change, so a failure leaves the
  // transition as it was.
  auto source = GetStateById(transition->SrcId()), destination = GetStateById(transition->DstId());
  if (!source || !destination) return false;
  transition->source_ = std::move(source);
  transition->destination_ = std::move(destination);
  InsertAt(Transitions, transition, index);
  return true;
}

bool AnimationStateMachine::RemoveTransition(const MachineTransition& transition) {
  auto owned = Owned(Transitions, &transition);
  if (!owned) return false;
  // Cancelling a running transition falls back to its source, which is still current_. With the
  // source at 2.4 seconds and the destination at 0.3, stateTime_ becomes 2.4, so the source's clip
  // goes on without a jump.
  if (active_ == owned) {
    active_ = nullptr;
    stateTime_ = sourceTime_;
    sourceTime_ = transitionTime_ = 0.0;
  }
  std::erase(Transitions, owned);
  return true;
}

bool AnimationStateMachine::RemoveTransition(const std::string& id) {
  auto found = GetTransitionById(id);
  return found && RemoveTransition(*found);
}

std::shared_ptr<MachineTransition> AnimationStateMachine::GetTransitionById(const std::string& id) const {
  return ById(Transitions, id);
}

std::shared_ptr<MachineParameter> AnimationStateMachine::CreateParameter(std::int64_t type) {
  auto parameter = std::make_shared<MachineParameter>(type);
  Parameters.push_back(parameter);
  return parameter;
}

bool AnimationStateMachine::InsertParameter(const std::shared_ptr<MachineParameter>& parameter,
                                            std::int64_t index) {
  if (!parameter || Owned(Parameters, parameter.get())) return false;
  // Clamped before the renumbering, so that the shift and the insertion use the same index.
  const std::int64_t at = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(Parameters.size()));
  // Inserting at 1 turns bindings to 0, 1 and 2 into 0, 2 and 3. An unbound condition stays at -1,
  // since the index is never below 0.
  for (const auto& transition : Transitions)
    for (const auto& condition : transition->Conditions)
      if (condition->ParamIndex >= at) ++condition->ParamIndex;
  InsertAt(Parameters, parameter, at);
  return true;
}

bool AnimationStateMachine::RemoveParameter(const std::string& parameterId, const std::string& transitionId) {
  auto parameter = GetParameterById(parameterId);
  if (!parameter) return false;
  const auto index = static_cast<std::int64_t>(std::find(Parameters.begin(), Parameters.end(), parameter) -
                                               Parameters.begin());
  // This has to come before the loop below, which sets the bindings to -1 and so loses which
  // conditions used this parameter. An id that matches no transition just skips the step.
  if (!transitionId.empty())
    if (auto transition = GetTransitionById(transitionId))
      std::erase_if(transition->Conditions, [index](const auto& c) { return c->ParamIndex == index; });
  // Removing parameter 1 turns bindings to 0, 1, 2 and 3 into 0, -1, 1 and 2, so the remaining
  // ones still mean the same parameters after the erase.
  for (const auto& transition : Transitions)
    for (const auto& condition : transition->Conditions) {
      if (condition->ParamIndex == index)
        condition->ParamIndex = -1;
      else if (condition->ParamIndex > index)
        --condition->ParamIndex;
    }
  Parameters.erase(Parameters.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

std::shared_ptr<MachineParameter> AnimationStateMachine::GetParameterById(const std::string& id) const {
  return ById(Parameters, id);
}

std::vector<std::string> AnimationStateMachine::GetParameterNames() const {
  std::vector<std::string> names;
  for (const auto& parameter : Parameters) names.push_back(parameter->Name);
  return names;
}

std::string AnimationStateMachine::GetParameterName(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(Parameters.size())) return {};
  return Parameters[static_cast<std::size_t>(index)]->Name;
}

std::int64_t AnimationStateMachine::GetParameterType(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(Parameters.size())) return -1;
  return Parameters[static_cast<std::size_t>(index)]->ParamType;
}

bool AnimationStateMachine::SetParameterToCondition(const std::string& transitionId,
                                                    const std::string& conditionId,
                                                    const std::string& parameterId) {
  auto transition = ById(Transitions, transitionId);
  if (!transition) return false;
  auto condition = ById(transition->Conditions, conditionId);
  if (!condition) return false;
  // Searches from the end, so that of several parameters with one id the last is bound, as ById
  // would choose; the index is needed here, not the object. The decrement inside the test lets the
  // unsigned counter reach 0 without wrapping into the loop.
  for (std::size_t i = Parameters.size(); i-- > 0;) {
    if (Parameters[i]->GetStaticID() != parameterId) continue;
    condition->ParamIndex = static_cast<std::int64_t>(i);
    return true;
  }
  return false;
}

bool AnimationStateMachine::SetDefaultState(const std::shared_ptr<MachineState>& state) {
  if (state && !Owned(States, state.get())) return false;
  default_ = state;
  defaultId_ = state ? state->GetStaticID() : std::string();
  return true;
}

void AnimationStateMachine::SetDefaultStateId(std::string id) {
  // The id is kept even when no state carries it yet, so Relink can link the default state once
  // that state is in the list.
  defaultId_ = std::move(id);
  default_ = defaultId_.empty() ? nullptr : GetStateById(defaultId_);
}

void AnimationStateMachine::Relink() {
  for (const auto& transition : Transitions) {
    // A link to a state still in the list stays untouched, even if other states share its id. Only
    // a missing link, or one to a state no longer listed, is looked up by id, and it turns null
    // when nothing matches.
    if (!transition->source_ || !Owned(States, transition->source_.get()))
      transition->source_ = GetStateById(transition->SrcId());
    if (!transition->destination_ || !Owned(States, transition->destination_.get()))
      transition->destination_ = GetStateById(transition->DstId());
  }
  if (!default_ && !defaultId_.empty()) default_ = GetStateById(defaultId_);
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
  // Without a default state this leaves current_ null, and Advance then returns at once although
  // the machine counts as running.
  Enter(default_);
}

void AnimationStateMachine::Stop() {
  running_ = false;
  active_ = nullptr;
  current_ = nullptr;
  finished_ = false;
  stateTime_ = sourceTime_ = transitionTime_ = stateAge_ = 0.0;
}

// Starts a state from zero. Advance does not use it at the end of a transition, because the
// destination's clip is already under way by then and must not restart.
void AnimationStateMachine::Enter(std::shared_ptr<MachineState> state) {
  current_ = std::move(state);
  stateTime_ = stateAge_ = 0.0;
  finished_ = false;
}

std::shared_ptr<MachineState> AnimationStateMachine::TransitionTarget() const {
  return active_ ? active_->Destination() : nullptr;
}

double AnimationStateMachine::TransitionWeight() const {
  if (!active_) return 0.0;
  // Answers for a transition without length before the division below, which would otherwise
  // divide by zero. With a Duration of 2 and 0.5 seconds gone, the weight is 0.25.
  if (active_->Duration <= 0.0) return 1.0;
  return std::clamp(transitionTime_ / active_->Duration, 0.0, 1.0);
}

bool AnimationStateMachine::Holds(const MachineTransition& transition) const {
  // std::all_of is true for an empty range, so without this test a transition with no conditions
  // would start at once.
  if (transition.Conditions.empty()) return false;
  return std::all_of(transition.Conditions.begin(), transition.Conditions.end(), [this](const auto& c) {
    const auto index = c->ParamIndex;
    if (index < 0 || index >= static_cast<std::int64_t>(Parameters.size())) return false;
    // Compares the unwrapped age, not stateTime_: in a looping clip of 2 seconds stateTime_ stays
    // below 2, and an ExitTime of 5 could never be reached.
    if (stateAge_ < c->ExitTime) return false;
    const MachineParameter& parameter = *Parameters[static_cast<std::size_t>(index)];
    return parameter.ParamType == MachineParameter::kBoolean
               ? parameter.BoolValue
               : parameter.FloatValue != 0.0 || parameter.IntValue != 0;
  });
}
// Moves a clip's play position: a looping clip wraps, one that plays once stops at its end (and
// answers true there).
bool AnimationStateMachine::PlayClip(const MachineState& state, double seconds, const ClipPlayer& player,
                                     double& time) {
  const ClipInfo clip = player.Clip(state.MotionName());
  time += seconds;
  // Covers unknown clips too, whose length is 0, and keeps std::fmod from dividing by zero and
  // making the time NaN. Such a clip counts as finished at once unless it loops.
  if (clip.seconds <= 0.0) {
    time = 0.0;
    return !clip.loops;
  }
  if (clip.loops) {
    // The remainder carries over the loop point: in a clip of 2 seconds, 1.75 plus a step of 0.5
    // gives 2.25 and wraps to 0.25.
    time = std::fmod(time, clip.seconds);
    return false;
  }
  if (time < clip.seconds) return false;
  time = clip.seconds;
  return true;
}

void AnimationStateMachine::Advance(double seconds, const ClipPlayer& player) {
  // Written as a negated comparison so that NaN is turned away along with negative steps; either
  // would spoil the summed times.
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
      // target refers to a member of the active transition, so it is copied before active_ is
      // cleared, which may release that transition. stateTime_ is left alone because it already
      // counts the new current state's clip.
      current_ = target;
      active_ = nullptr;
      sourceTime_ = 0.0;
      // The new state's age includes the fade. With a Duration of 0.6 and steps of 0.25, the
      // transition ends on the third step and the age starts at 0.75, which counts toward the exit
      // times of the next transitions.
      stateAge_ = transitionTime_;
    }
    return;
  }
  // List order is priority: the first transition out of the current state that holds wins. The
  // step that starts it moves no clip, so even one with a Duration of 0 ends only at the next
  // Advance.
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
  // Added after the transitions were tested, so a step counts only from the next call on. With an
  // ExitTime of 1.0 and steps of 0.5, the tests see ages 0, 0.5 and 1.0, and the third call starts
  // the transition.
  stateAge_ += seconds;
}

}  // namespace glimmora::tamrixcore
