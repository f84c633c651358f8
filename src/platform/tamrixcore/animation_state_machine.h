#pragma once
// AnimationStateMachine: states that each play one clip of an animation component, transitions
// between them raised by parameters, and the play position of the machine.
//
// A running machine plays the current state's clip, starting from the default state. A transition
// out of the current state starts when every one of its conditions names a parameter whose Boolean
// value is true (a transition without conditions never starts); it lasts `Duration` seconds, the
// destination's clip playing from its start while the source's clip plays on and its pose fades out
// (TransitionWeight), and then the destination becomes the current state. The play is finished once a clip
// that does not loop has played to its end. Parameter type code 3 is the Boolean parameter; other codes keep
// a number.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glimmora::tamrixcore {

class MachineState {
 public:
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The clip this state plays (its name in the animation component).
  void SetMotion(std::string clip) { motion_ = std::move(clip); }
  const std::string& MotionName() const { return motion_; }
  void SetStaticID(std::string id) { staticId_ = std::move(id); }
  const std::string& GetStaticID() const { return staticId_; }

 private:
  std::string name_, motion_, staticId_;
};

class MachineCondition {
 public:
  void SetStaticID(std::string id) { staticId_ = std::move(id); }
  const std::string& GetStaticID() const { return staticId_; }
  // Index into the machine's parameter list, from 0; -1 while unbound.
  std::int64_t ParamIndex = -1;

 private:
  std::string staticId_;
};

class MachineTransition {
 public:
  double Duration = 0.0;  // seconds
  std::vector<std::shared_ptr<MachineCondition>> Conditions;
  // Static ids of the source and destination states, as they were at creation.
  std::string SrcId, DstId;
  void SetStaticID(std::string id) { staticId_ = std::move(id); }
  const std::string& GetStaticID() const { return staticId_; }
  // The states themselves.
  const std::shared_ptr<MachineState>& Source() const { return source_; }
  const std::shared_ptr<MachineState>& Destination() const { return destination_; }

 private:
  friend class AnimationStateMachine;
  std::string staticId_;
  std::shared_ptr<MachineState> source_, destination_;
};

class MachineParameter {
 public:
  static constexpr std::int64_t kBoolean = 3;
  explicit MachineParameter(std::int64_t type) : Type(type) {}
  std::string Name;
  const std::int64_t Type;
  bool BoolValue = false;
  double NumberValue = 0.0;
  void SetStaticID(std::string id) { staticId_ = std::move(id); }
  const std::string& GetStaticID() const { return staticId_; }

 private:
  std::string staticId_;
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

class AnimationStateMachine {
 public:
  std::vector<std::shared_ptr<MachineState>> States;
  std::vector<std::shared_ptr<MachineTransition>> Transitions;
  std::vector<std::shared_ptr<MachineParameter>> Parameters;

  std::shared_ptr<MachineState> CreateState();
  // A transition from one state to another, with one unbound condition; null when either state is
  // not of this machine.
  std::shared_ptr<MachineTransition> CreateTransition(const MachineState& from, const MachineState& to);
  std::shared_ptr<MachineParameter> CreateParameter(std::int64_t type);
  // Binds the condition (by static id) of the transition (by static id) to the parameter (by static
  // id); false when one of them is unknown.
  bool SetParameterToCondition(const std::string& transitionId, const std::string& conditionId,
                               const std::string& parameterId);
  // False for a state of another machine.
  bool SetDefaultState(const std::shared_ptr<MachineState>& state);
  const std::shared_ptr<MachineState>& DefaultState() const { return default_; }
  // Sets the Boolean value of every parameter of that name; false when there is none.
  bool SetBoolValue(const std::string& name, bool value);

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
  std::shared_ptr<MachineTransition> active_;
  bool running_ = false;
  bool finished_ = false;
  double stateTime_ = 0.0, sourceTime_ = 0.0, transitionTime_ = 0.0;
};

}  // namespace glimmora::tamrixcore
