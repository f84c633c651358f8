// The animation component's state machines and masks.
#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/key_frame_pose.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// Entries are compared by identity. The test of `live` keeps an expired entry from matching a null
// `transform`, as both pointers would then be null.
bool Holds(const std::vector<std::weak_ptr<TransformComponent>>& list, const TransformComponent* transform) {
  return std::any_of(list.begin(), list.end(), [transform](const auto& entry) {
    auto live = entry.lock();
    return live && live.get() == transform;
  });
}

}  // namespace

// Added at the end, so the numbers of the existing machines do not change. The first machine made
// gets number 0, the one PoseFromMachine follows.
std::shared_ptr<AnimationStateMachine> AnimationComponent::CreateStateMachine() {
  machines_.push_back(std::make_shared<AnimationStateMachine>());
  return machines_.back();
}

// The per-machine operations below resolve their number here, counted from 0, and turn a null into
// their own neutral answer. With two machines, 0 and 1 are found while -1 and 2 give null. The
// size is cast to a signed type so that the comparison stays signed. The returned handle keeps the
// machine alive for the length of the caller's operation.
std::shared_ptr<AnimationStateMachine> AnimationComponent::StateMachine(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(machines_.size())) return nullptr;
  return machines_[static_cast<std::size_t>(index)];
}

std::shared_ptr<MachineState> AnimationComponent::CreateState(std::int64_t machine) {
  auto m = StateMachine(machine);
  return m ? m->CreateState() : nullptr;
}

std::shared_ptr<MachineTransition> AnimationComponent::CreateTransition(std::int64_t machine,
                                                                        const MachineState& from,
                                                                        const MachineState& to) {
  auto m = StateMachine(machine);
  return m ? m->CreateTransition(from, to) : nullptr;
}

std::shared_ptr<MachineParameter> AnimationComponent::CreateParameter(std::int64_t machine,
                                                                      std::int64_t type) {
  auto m = StateMachine(machine);
  return m ? m->CreateParameter(type) : nullptr;
}

// False covers both an unknown machine number and a refusal by the machine itself, so a caller
// cannot tell which it was.
bool AnimationComponent::SetParameterToCondition(std::int64_t machine, const std::string& transitionId,
                                                 const std::string& conditionId,
                                                 const std::string& parameterId) {
  auto m = StateMachine(machine);
  return m && m->SetParameterToCondition(transitionId, conditionId, parameterId);
}

bool AnimationComponent::SetDefaultState(std::int64_t machine, const std::shared_ptr<MachineState>& state) {
  auto m = StateMachine(machine);
  return m && m->SetDefaultState(state);
}

// The machine is found by its handle, not by a number, and a layer other than 0 is refused.
// Removal moves later machines down: with three machines, taking out machine 0 makes the former
// machine 1 the new 0, and PoseFromMachine follows that one from then on.
bool AnimationComponent::RemoveStateMachine(std::int64_t layer,
                                            const std::shared_ptr<AnimationStateMachine>& machine) {
  if (layer != 0 || !machine) return false;
  return std::erase(machines_, machine) > 0;
}

// The null test belongs here because the machine takes the state by reference; InsertState below
// passes the handle itself on.
bool AnimationComponent::RemoveState(std::int64_t machine, const std::shared_ptr<MachineState>& state) {
  auto m = StateMachine(machine);
  return m && state && m->RemoveState(*state);
}

std::shared_ptr<MachineState> AnimationComponent::GetStateById(std::int64_t machine,
                                                               const std::string& id) const {
  auto m = StateMachine(machine);
  return m ? m->GetStateById(id) : nullptr;
}

bool AnimationComponent::InsertState(std::int64_t machine, const std::shared_ptr<MachineState>& state,
                                     std::int64_t index) {
  auto m = StateMachine(machine);
  return m && m->InsertState(state, index);
}

std::shared_ptr<MachineState> AnimationComponent::GetDefaultState(std::int64_t machine) const {
  auto m = StateMachine(machine);
  return m ? m->DefaultState() : nullptr;
}

bool AnimationComponent::RemoveTransition(std::int64_t machine, const std::string& id) {
  auto m = StateMachine(machine);
  return m && m->RemoveTransition(id);
}

// As in RemoveState, the handle is tested before it is dereferenced. The overload above takes the
// static id instead.
bool AnimationComponent::RemoveTransition(std::int64_t machine,
                                          const std::shared_ptr<MachineTransition>& transition) {
  auto m = StateMachine(machine);
  return m && transition && m->RemoveTransition(*transition);
}

std::shared_ptr<MachineTransition> AnimationComponent::GetTransitionById(std::int64_t machine,
                                                                         const std::string& id) const {
  auto m = StateMachine(machine);
  return m ? m->GetTransitionById(id) : nullptr;
}

bool AnimationComponent::InsertTransition(std::int64_t machine,
                                          const std::shared_ptr<MachineTransition>& transition,
                                          std::int64_t index) {
  auto m = StateMachine(machine);
  return m && m->InsertTransition(transition, index);
}

bool AnimationComponent::IsInTransition(std::int64_t machine, const std::string& transitionId) const {
  auto m = StateMachine(machine);
  return m && m->IsInTransition(transitionId);
}

bool AnimationComponent::RemoveParameter(std::int64_t machine, const std::string& parameterId,
                                         const std::string& transitionId) {
  auto m = StateMachine(machine);
  return m && m->RemoveParameter(parameterId, transitionId);
}

std::shared_ptr<MachineParameter> AnimationComponent::GetParameterById(std::int64_t machine,
                                                                       const std::string& id) const {
  auto m = StateMachine(machine);
  return m ? m->GetParameterById(id) : nullptr;
}

bool AnimationComponent::InsertParameter(std::int64_t machine,
                                         const std::shared_ptr<MachineParameter>& parameter,
                                         std::int64_t index) {
  auto m = StateMachine(machine);
  return m && m->InsertParameter(parameter, index);
}

// An unknown machine number gives an empty list, not an error.
std::vector<std::string> AnimationComponent::GetParameterNames(std::int64_t machine) const {
  auto m = StateMachine(machine);
  return m ? m->GetParameterNames() : std::vector<std::string>{};
}

std::string AnimationComponent::GetParameterName(std::int64_t machine, std::int64_t index) const {
  auto m = StateMachine(machine);
  return m ? m->GetParameterName(index) : std::string();
}

// An unknown machine number answers -1, where GetParameterName answers an empty text.
std::int64_t AnimationComponent::GetParameterType(std::int64_t machine, std::int64_t index) const {
  auto m = StateMachine(machine);
  return m ? m->GetParameterType(index) : -1;
}

// Swaps in a whole new set. The list is taken by value, so dropping nulls and moving it do not
// touch the caller's copy. The new machines are not started here: RunStateMachines has to be
// called after this, even if the old set was running.
void AnimationComponent::SetStateMachines(std::vector<std::shared_ptr<AnimationStateMachine>> machines) {
  // Has to come before the swap, because it walks `machines_`: afterwards it would stop the new
  // machines and leave the replaced ones running for whoever still holds them.
  StopStateMachines();
  // The loop below dereferences each entry. Dropping a null also closes the gap: of {A, null, B},
  // B becomes machine 1.
  std::erase(machines, nullptr);
  for (const auto& machine : machines) {
    // Comes before the check below, which reads the links made here.
    machine->Relink();
    // A stored transition is linked by its states' static ids, which a read keeps only in Scene mode.
    for (const auto& transition : machine->Transitions)
      if (!transition->Source() || !transition->Destination()) {
        corelib::LogWarning("AnimationComponent: the transition '" + transition->GetStaticID() +
                            "' names a state its machine does not hold; it never starts");
        // Leaves only the inner loop, so there is at most one warning for each machine and the
        // remaining machines are still checked.
        break;
      }
  }
  machines_ = std::move(machines);
}

// The flag is set first because PoseFromMachine returns at once without it, and the machines run
// before the pose so that it is taken from their started state. All machines run, but only machine
// 0 sets the pose.
void AnimationComponent::RunStateMachines() {
  stateMachinesRunning_ = true;
  for (const auto& machine : machines_) machine->Run();
  PoseFromMachine();
}

void AnimationComponent::StopStateMachines() {
  stateMachinesRunning_ = false;
  for (const auto& machine : machines_) machine->Stop();
}

// The component keeps the value under its name, overwriting an earlier one, and passes it to the
// machines it holds at this moment.
void AnimationComponent::SetBoolValue(const std::string& name, bool value) {
  parameters_[name] = value::Bool(value);
  for (const auto& machine : machines_) machine->SetBoolValue(name, value);
}

// An unknown clip gives the default ClipInfo, so callers get no sign of failure beyond its default
// values.
ClipInfo AnimationComponent::Clip(const std::string& clip) const {
  ClipInfo info;
  auto it = clips_.find(clip);
  if (it == clips_.end()) return info;
  // Guards the division: 60 frames at a rate of 30 give 2 seconds, while a rate of 0 leaves the
  // default length.
  if (it->second.frameRate > 0.0)
    info.seconds = static_cast<double>(it->second.frames) / it->second.frameRate;
  // A clip whose loop setting was not given counts as one that does not loop.
  info.loops = it->second.loop.value_or(false);
  return info;
}

// The component has one clock for whichever clip is current, so the clip is made current before
// the clock is paused or started. An unknown clip changes nothing and answers false.
bool AnimationComponent::Pause(const std::string& clip, bool paused) {
  if (!HasAnimation(clip)) return false;
  if (clip != current_) SetCurrentAnimation(clip);
  if (paused)
    clock_.Pause();
  else
    clock_.Play();
  return true;
}

// `frame` is a frame number, not seconds. The pose is applied at once, so the new position shows
// without waiting for the next step.
bool AnimationComponent::Reset(const std::string& clip, double frame) {
  if (!HasAnimation(clip)) return false;
  if (clip != current_) SetCurrentAnimation(clip);
  clock_.Reset(frame);
  ApplyPose();
  return true;
}

// The mask holds weak references and does not keep a transform alive. Adding the same transform
// twice leaves one entry.
void AnimationComponent::AddFullMask(const std::shared_ptr<TransformComponent>& transform) {
  if (transform && !Holds(fullMask_, transform.get())) fullMask_.push_back(transform);
}

void AnimationComponent::SetDelegateMask(const std::shared_ptr<TransformComponent>& transform,
                                         bool delegated) {
  if (!transform) return;
  // The old entry goes first in both cases, so delegating twice still leaves one entry and
  // `delegated` = false simply adds nothing back. Expired entries are swept out on the same pass.
  std::erase_if(delegateMask_, [&](const auto& entry) {
    auto live = entry.lock();
    return !live || live == transform;
  });
  if (delegated) delegateMask_.push_back(transform);
}

bool AnimationComponent::IsMasked(const TransformComponent* transform) const {
  return Holds(fullMask_, transform) || Holds(delegateMask_, transform);
}

// The first running machine's state (the destination during a transition) sets the clip shown and
// its play position; during a transition between two clips read from files the pose blends the
// source's (at its own play position) into the destination's.
void AnimationComponent::PoseFromMachine() {
  auto machine = StateMachine(0);
  if (!stateMachinesRunning_ || !machine) return;
  auto state = machine->IsInTransition() ? machine->TransitionTarget() : machine->CurrentState();
  if (!state) return;
  // The shown clip is always one of the component's; another one is looked up once.
  if ((current_.empty() || state->MotionName() != current_) && !SetCurrentAnimation(state->MotionName()))
    return;
  // StateTime is in seconds and the clock is set in frames: 1.5 s at a rate of 30 is frame 45.
  // This follows the switch above, so that the position belongs to the clip now shown.
  clock_.Reset(machine->StateTime() * clock_.FrameRate());
  const auto& source = machine->CurrentState();
  // The end iterator means "no blend": no transition, no source state, or a source clip not read
  // from a file. `to` is looked up only when `from` was found, so the one test of `to` below
  // covers both clips.
  const auto from = machine->IsInTransition() && source ? files_.find(source->MotionName()) : files_.end();
  const auto to = from == files_.end() ? files_.end() : files_.find(current_);
  if (to == files_.end()) {
    ApplyPose();
    return;
  }
  const meshfile::KeyFrames &a = *from->second, &b = *to->second;
  // Each clip is sampled at its own rate: a source 0.5 s in at 24 frames a second is at frame 12,
  // whatever the rate of the destination. The destination's frame is read back from the clock set
  // above.
  const double fromFrame = machine->SourceTime() * a.frameRate, toFrame = clock_.Time() * clock_.FrameRate();
  const double weight = machine->TransitionWeight();
  PoseSkeleton(
      [&](const SkeletonComponent& skeleton) { BlendKeyFrames(skeleton, a, fromFrame, b, toFrame, weight); });
}

}  // namespace glimmora::tamrixcore
