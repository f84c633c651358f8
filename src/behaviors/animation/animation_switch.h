#pragma once
// AnimationSwitch ("scrs:behavior/animation/animationSwitch"): turns the clips of its node's
// animation component into one state machine (machine 0) in which every clip reaches every other
// one through transitions of 0.1 s, and switches between clips by name or by index.
//
// Indices count from 1 into the "name" list of the animation-info file (`animationInfoPath`,
// read at awake and whenever the member is written; a file that cannot be read keeps the info
// there was). At start one state per clip is added, in the component's clip order (clip names in
// ascending byte order), each named after its clip, its motion the clip's animation entity; each
// pair i before j is connected with the parameter prefix "p" i j "_" (states numbered from 1).
//
// A switch selects the state whose motion is the clip (the last of several): the first one after a
// clear becomes the current and default state; later ones raise the Boolean parameter of the
// transition from the current state, which stays raised until the next switch that is not dropped.
// Requests during a transition are dropped. Without an animation component every operation does
// nothing; IsInited, IsRunning and IsAniAndFrameValid answer false, IsCurStatePlayFinish true.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/animation_component.h"

namespace glimmora::behaviors::animation {

inline constexpr const char* kAnimationSwitchPath = "scrs:behavior/animation/animationSwitch";

class AnimationSwitch : public BoundBehavior<AnimationSwitch> {
 public:
  static constexpr double kTransitionSeconds = 0.1;

  const std::string& GetAnimationInfoPath() const { return infoPath_; }
  // Stores the path and reloads the info.
  void SetAnimationInfoPath(std::string path);
  void LoadAnimationInfo();
  // The loaded file (an empty record until one is loaded) and its "name" list.
  const value::Value& AnimationInfo() const { return info_; }
  const std::vector<std::string>& ClipNames() const { return names_; }

  bool IsInited() const;
  void Run();
  void Stop();
  bool IsRunning() const;
  void Play(std::int64_t clip);
  void Pause(std::int64_t clip, bool paused);
  void Reset(std::int64_t clip, double frame);
  void SwitchAnimationByIdx(std::int64_t clip);
  void SwitchAnimationByName(const std::string& clip);
  bool IsCurStatePlayFinish() const;
  // An index from 1 to the count of names; none (nullopt) is refused.
  bool IsAniAndFrameValid(std::optional<std::int64_t> clip) const;
  // The two transitions between a and b and their two parameters, named prefix + "1" (a to b) and
  // prefix + "2" (b to a); false without an animation component or a machine.
  bool ConnectStates(const tamrixcore::MachineState& a, const tamrixcore::MachineState& b,
                     const std::string& prefix);

  const std::shared_ptr<tamrixcore::MachineState>& CurrentState() const { return current_; }
  void ClearCurrentState() { current_ = nullptr; }
  const std::shared_ptr<tamrixcore::MachineParameter>& RaisedParameter() const { return raised_; }

  static std::span<const BoundField<AnimationSwitch>> BoundFields();

 protected:
  void _OnAwake() override { LoadAnimationInfo(); }
  void _OnStart() override { BuildMachine(); }

 private:
  std::shared_ptr<tamrixcore::AnimationComponent> Component() const;
  // The k-th name, or null for an index that names no entry.
  const std::string* ClipName(std::int64_t clip) const;
  void BuildMachine();
  // Switching on the component (the steps of SwitchAnimationByName).
  void SwitchOn(tamrixcore::AnimationComponent& component, const std::string& clip);

  std::string infoPath_;
  value::Value info_;
  std::vector<std::string> names_;
  bool hasNameList_ = false;
  std::shared_ptr<tamrixcore::MachineState> current_;
  std::shared_ptr<tamrixcore::MachineParameter> raised_;
};

// Describes the class in the runtime's class table (at install) and registers its behaviour file.
void RegisterAnimationSwitch(value::ClassTable& classes);

}  // namespace glimmora::behaviors::animation
