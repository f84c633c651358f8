#pragma once
// AnimationStateMachine: states that each play one clip of an animation component, transitions
// between them raised by parameters, and the play position of the machine.
//
// A running machine plays the current state's clip, starting from the default state. A transition
// out of the current state starts when every one of its conditions names a parameter that holds
// (below) and the state has been current for the condition's ExitTime seconds (a transition without
// conditions never starts); it lasts `Duration` seconds, the
// destination's clip playing from its start while the source's clip plays on and its pose fades out
// (TransitionWeight), and then the destination becomes the current state. The play is finished once
// a clip that does not loop has played to its end. A parameter of type code 3, the Boolean one,
// holds while its BoolValue is true; the others while their FloatValue or IntValue is not 0.
//
// Machines, states, transitions, conditions and parameters are engine objects: they carry static ids,
// scripts reach their members by name, and scene bundles store them (animation_state_machine_members
// .cpp). A transition names its states by static id, so a stored machine links them again when read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/content.h"

namespace glimmora::tamrixcore {

class MachineState : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The clip this state plays (its name in the animation component, its animation entity).
  void SetMotion(std::string clip) { motion_ = std::move(clip); }
  const std::string& MotionName() const { return motion_; }
  const std::string& Motion() const { return motion_; }

 private:
  std::string name_, motion_;
};

class MachineCondition : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Index into the machine's parameter list, from 0; -1 while unbound.
  std::int64_t ParamIndex = -1;
  // Seconds the source state plays before the condition can hold.
  double ExitTime = 0.0;
};

class MachineTransition : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  double Duration = 0.0;  // seconds
  std::vector<std::shared_ptr<MachineCondition>> Conditions;
  // Static ids of the source and destination states: the linked states' own, else as stored.
  std::string SrcId() const { return source_ ? source_->GetStaticID() : srcId_; }
  std::string DstId() const { return destination_ ? destination_->GetStaticID() : dstId_; }
  void SetSrcId(std::string id) { srcId_ = std::move(id); }
  void SetDstId(std::string id) { dstId_ = std::move(id); }
  // The states themselves (null until linked).
  const std::shared_ptr<MachineState>& Source() const { return source_; }
  const std::shared_ptr<MachineState>& Destination() const { return destination_; }

  // Adds the condition at the index (at the end without one, or past the end); false for null.
  bool AddCondition(const std::shared_ptr<MachineCondition>& condition,
                    std::optional<std::int64_t> index = {});
  // The condition at the index from 0, removed; null out of range.
  std::shared_ptr<MachineCondition> RemoveCondition(std::int64_t index);
  // Removes every condition with the static id; false with none.
  bool RemoveConditionById(const std::string& id);
  std::shared_ptr<MachineCondition> GetConditionById(const std::string& id) const;

 private:
  friend class AnimationStateMachine;
  std::string srcId_, dstId_;
  std::shared_ptr<MachineState> source_, destination_;
};

class MachineParameter : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  static constexpr std::int64_t kBoolean = 3;
  explicit MachineParameter(std::int64_t type = kBoolean) : ParamType(type) {}
  std::string Name;
  std::int64_t ParamType;
  bool BoolValue = false;
  double FloatValue = 0.0;
  std::int64_t IntValue = 0;
};

// A clip as a machine plays it: its seconds (0 for an unknown clip) and whether it loops.
struct ClipInfo {
  double seconds = 0.0;
  bool loops = false;
};

// What a machine asks of the component it plays on.
class ClipPlayer {
 public:
  virtual ~ClipPlayer() = default;
  virtual ClipInfo Clip(const std::string& clip) const = 0;
};

class AnimationStateMachine : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  std::vector<std::shared_ptr<MachineState>> States;
  std::vector<std::shared_ptr<MachineTransition>> Transitions;
  std::vector<std::shared_ptr<MachineParameter>> Parameters;

  std::shared_ptr<MachineState> CreateState();
  // Puts a state (of no machine) back at the index from 0 (at the end past it); false for a state
  // the machine holds already.
  bool InsertState(const std::shared_ptr<MachineState>& state, std::int64_t index);
  // Removes the state with the transitions from and to it; the default state is cleared when it is
  // the one removed, and so is the play when it plays it. False for a state of another machine.
  bool RemoveState(const MachineState& state);
  std::shared_ptr<MachineState> GetStateById(const std::string& id) const;

  // A transition from one state to another, with one unbound condition; null when either state is
  // not of this machine.
  std::shared_ptr<MachineTransition> CreateTransition(const MachineState& from, const MachineState& to);
  // Puts a transition back at the index (at the end past it), linked to the states of its ids;
  // false when the machine holds it already or lacks one of its states.
  bool InsertTransition(const std::shared_ptr<MachineTransition>& transition, std::int64_t index);
  bool RemoveTransition(const MachineTransition& transition);
  bool RemoveTransition(const std::string& id);
  std::shared_ptr<MachineTransition> GetTransitionById(const std::string& id) const;

  std::shared_ptr<MachineParameter> CreateParameter(std::int64_t type);
  // Puts a parameter back at the index (at the end past it); the bindings to the parameters after it
  // follow them. False when the machine holds it already.
  bool InsertParameter(const std::shared_ptr<MachineParameter>& parameter, std::int64_t index);
  // Removes the parameter (by static id): the conditions bound to it are unbound, those bound to the
  // parameters after it follow them; the conditions of the transition `transitionId` (when it names
  // one) that were bound to it are removed from it. False for an unknown parameter.
  bool RemoveParameter(const std::string& parameterId, const std::string& transitionId);
  std::shared_ptr<MachineParameter> GetParameterById(const std::string& id) const;
  std::vector<std::string> GetParameterNames() const;
  // By index from 0: the name ("" out of range) and the type code (-1 out of range).
  std::string GetParameterName(std::int64_t index) const;
  std::int64_t GetParameterType(std::int64_t index) const;
  // Binds the condition (by static id) of the transition (by static id) to the parameter (by static
  // id); false when one of them is unknown.
  bool SetParameterToCondition(const std::string& transitionId, const std::string& conditionId,
                               const std::string& parameterId);
  // False for a state of another machine; null clears the default state.
  bool SetDefaultState(const std::shared_ptr<MachineState>& state);
  const std::shared_ptr<MachineState>& DefaultState() const { return default_; }
  // The default state's static id ("" without one); setting it links the state of that id.
  std::string DefaultStateId() const { return default_ ? default_->GetStaticID() : defaultId_; }
  void SetDefaultStateId(std::string id);
  // Sets the Boolean value of every parameter of that name; false when there is none.
  bool SetBoolValue(const std::string& name, bool value);
  // Links the transitions and the default state to the states of their ids (after a stored machine's
  // lists are read, in whatever order).
  void Relink();

  // From the default state (its clip from the start); stopping forgets the play position.
  void Run();
  void Stop();
  bool IsRunning() const { return running_; }
  // One step of the machine's clock.
  void Advance(double seconds, const ClipPlayer& player);

  const std::shared_ptr<MachineState>& CurrentState() const { return current_; }
  // Seconds into the current state's clip (and, during a transition, into the destination's clip).
  double StateTime() const { return stateTime_; }
  // During a transition, seconds into the source's clip, which plays on while it fades out.
  double SourceTime() const { return sourceTime_; }
  bool IsInTransition() const { return active_ != nullptr; }
  // Whether the transition playing is the one of that static id.
  bool IsInTransition(const std::string& transitionId) const {
    return active_ && active_->GetStaticID() == transitionId;
  }
  const std::shared_ptr<MachineTransition>& ActiveTransition() const { return active_; }
  std::shared_ptr<MachineState> TransitionTarget() const;
  double TransitionTime() const { return transitionTime_; }
  // The destination's share of the pose, from 0 at the transition's start to 1 at its end.
  double TransitionWeight() const;
  bool IsPlayFinish() const { return finished_; }

 private:
  bool Holds(const MachineTransition& transition) const;
  void Enter(std::shared_ptr<MachineState> state);
  static bool PlayClip(const MachineState& state, double seconds, const ClipPlayer& player, double& time);

  std::shared_ptr<MachineState> default_, current_;
  std::string defaultId_;
  std::shared_ptr<MachineTransition> active_;
  bool running_ = false;
  bool finished_ = false;
  double stateTime_ = 0.0, sourceTime_ = 0.0, transitionTime_ = 0.0;
  double stateAge_ = 0.0;  // seconds in the current state, unwrapped (exit times)
};

}  // namespace glimmora::tamrixcore
