#pragma once
// AnimationComponent: key-frame animations by name (their file paths), one current, played by the
// scene's update. Key-frame files (KeyFrameFileMetaData) are read by CreateResource; while a clip
// read from a file is current, every update poses the skeleton component of the same node at the
// play position (and the skeletons that follow it). Clips added by hand only keep frames and state.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/meshfile/mesh_data.h"
#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/animation_state_machine.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/memory_key_frames.h"
#include "platform/tamrixcore/metadata.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class SkeletonComponent;

class AnimationComponent : public IComponent, public ClipPlayer {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit AnimationComponent(const std::shared_ptr<Node>& host) : IComponent(CT_ANIMATION, host) {}

  // Adds or replaces a clip; the first clip becomes the current one.
  void AddAnimation(const std::string& name, std::int64_t frames, double frameRate);
  // False for an unknown name.
  bool SetCurrentAnimation(const std::string& name);
  const std::string& GetCurrentAnimationName() const { return current_; }
  std::vector<std::string> GetAnimationNames() const;

  void Play() {
    clock_.Play();
    Note("Play");
  }
  void Stop() {
    clock_.Stop();
    Note("Stop");
  }
  void Pause() { clock_.Pause(); }
  void Reset() {
    clock_.Reset();
    Note("Reset");
  }
  // To a frame (from 0) inside the playing interval.
  void Reset(double frame) { clock_.Reset(frame); }
  // The loop flag of the current clip, kept for it when another clip was current in between.
  void SetLoop(bool loop) {
    clock_.Loop = loop;
    if (auto it = clips_.find(current_); it != clips_.end()) it->second.loop = loop;
  }
  bool GetLoop() const { return clock_.Loop; }
  // The playing interval in frames from 0, both ends included (the whole clip until set); false for
  // a reversed pair or a component without a clip.
  bool SetAnimationInterval(double from, double to) { return clock_.SetInterval(from, to); }
  std::pair<double, double> GetAnimationInterval() const { return clock_.Interval(); }
  AnimationState GetAnimationStatus() const { return clock_.State(); }
  std::int64_t GetCurrentFrameID() const { return clock_.CurrentFrame(); }
  AnimationClock& Clock() { return clock_; }
  const AnimationClock& Clock() const { return clock_; }

  // A key-frame file to read at the next CreateResource; false with a message for another description.
  bool PushMetadata(const MetadataPtr& metadata);
  // The key-frame files the component was given, read or still to read, in the order given (the
  // stored member "AnimationFiles"). Setting the list pushes each file not given yet, with the
  // component's skinning kind; CreateResource (the bundle reader's load-finished hook) reads them.
  const std::vector<std::string>& GetAnimationFiles() const { return filePaths_; }
  void SetAnimationFiles(const std::vector<std::string>& paths);
  // Whether the component has an animation of that name; the table GetAnimations: each animation's
  // name to its frame count.
  bool HasAnimation(const std::string& name) const { return clips_.count(name) > 0; }
  value::Value GetAnimations() const;
  // The loop flag of the current animation, or of the named one (kept for it when it becomes the
  // current one); false for an unknown name.
  void Loop(bool isLoop) { SetLoop(isLoop); }
  bool Loop(const std::string& name, bool isLoop);
  // Makes the named animation the current one and plays it from its start in the direction
  // (PT_FORWARD, PT_BACKWARD); false for an unknown name.
  bool Play(const std::string& name, std::int64_t playType);
  // Back to the start of the current animation when `toZero`, else the position stays; the state
  // stays either way.
  void ResetAll(bool toZero) {
    if (toZero) clock_.Reset();
    Note(toZero ? "ResetAll true" : "ResetAll false");
  }
  // The last commands given (Play, Stop, Reset, ResetAll), oldest first; a few are kept.
  const std::vector<std::string>& RecentCalls() const { return recent_; }

  // The component's animation state machines (animation_state_machine.h). While they run, every
  // update moves each machine's clock and the first machine's clip poses the skeleton (during a
  // transition the source's and destination's poses blended by the transition's weight); the
  // operations by machine index do nothing (null, false) for an index that names no machine.
  const std::vector<std::shared_ptr<AnimationStateMachine>>& StateMachines() const { return machines_; }
  std::shared_ptr<AnimationStateMachine> CreateStateMachine();
  std::shared_ptr<AnimationStateMachine> StateMachine(std::int64_t index) const;
  std::shared_ptr<MachineState> CreateState(std::int64_t machine);
  std::shared_ptr<MachineTransition> CreateTransition(std::int64_t machine, const MachineState& from,
                                                      const MachineState& to);
  std::shared_ptr<MachineParameter> CreateParameter(std::int64_t machine, std::int64_t type);
  bool SetParameterToCondition(std::int64_t machine, const std::string& transitionId,
                               const std::string& conditionId, const std::string& parameterId);
  bool SetDefaultState(std::int64_t machine, const std::shared_ptr<MachineState>& state);
  // The editor's operations on the machines (animation_state_machine.h says what each does to its
  // machine). The machines lie on one layer, 0: RemoveStateMachine refuses another.
  bool RemoveStateMachine(std::int64_t layer, const std::shared_ptr<AnimationStateMachine>& machine);
  bool RemoveState(std::int64_t machine, const std::shared_ptr<MachineState>& state);
  std::shared_ptr<MachineState> GetStateById(std::int64_t machine, const std::string& id) const;
  bool InsertState(std::int64_t machine, const std::shared_ptr<MachineState>& state, std::int64_t index);
  std::shared_ptr<MachineState> GetDefaultState(std::int64_t machine) const;
  bool RemoveTransition(std::int64_t machine, const std::string& id);
  bool RemoveTransition(std::int64_t machine, const std::shared_ptr<MachineTransition>& transition);
  std::shared_ptr<MachineTransition> GetTransitionById(std::int64_t machine, const std::string& id) const;
  bool InsertTransition(std::int64_t machine, const std::shared_ptr<MachineTransition>& transition,
                        std::int64_t index);
  bool IsInTransition(std::int64_t machine, const std::string& transitionId) const;
  bool RemoveParameter(std::int64_t machine, const std::string& parameterId, const std::string& transitionId);
  std::shared_ptr<MachineParameter> GetParameterById(std::int64_t machine, const std::string& id) const;
  bool InsertParameter(std::int64_t machine, const std::shared_ptr<MachineParameter>& parameter,
                       std::int64_t index);
  std::vector<std::string> GetParameterNames(std::int64_t machine) const;
  std::string GetParameterName(std::int64_t machine, std::int64_t index) const;
  std::int64_t GetParameterType(std::int64_t machine, std::int64_t index) const;
  // The stored list: the machines replaced (each linked again), and the play stopped.
  void SetStateMachines(std::vector<std::shared_ptr<AnimationStateMachine>> machines);
  void RunStateMachines();
  void StopStateMachines();
  bool IsStateMachinesRunning() const { return stateMachinesRunning_; }
  bool StateMachinesRunning() const { return stateMachinesRunning_; }
  // Parameters by name: the value is kept, and the Boolean ones of that name in every machine take it.
  void SetBoolValue(const std::string& name, bool value);
  void SetFloatValue(const std::string& name, double value) { parameters_[name] = value::Num(value); }
  void SetIntValue(const std::string& name, std::int64_t value) { parameters_[name] = value::Int(value); }
  // A parameter as last set; absent when never set.
  value::Value StateMachineValue(const std::string& name) const;
  // ClipPlayer: a clip's seconds (0 for an unknown one) and its loop flag.
  ClipInfo Clip(const std::string& clip) const override;

  // A clip's animation entity: the clip's own name here (empty for an unknown clip).
  std::string GetAnimationEntity(const std::string& clip) const {
    return HasAnimation(clip) ? clip : std::string();
  }
  // By clip name: pausing (or playing on from the position), resetting to a frame; each makes the
  // clip the current one and is false for an unknown name.
  bool Pause(const std::string& clip, bool paused);
  bool Reset(const std::string& clip, double frame);
  // Masks: transforms that the clips keep their hands off. A transform in the full mask is never
  // posed by a clip; one under the delegate mask (flag true) is handed to whatever else drives it,
  // and a clip poses it again once the flag is lowered. Both are kept by the transform's address.
  void AddFullMask(const std::shared_ptr<TransformComponent>& transform);
  void SetDelegateMask(const std::shared_ptr<TransformComponent>& transform, bool delegated);
  bool IsMasked(const TransformComponent* transform) const;
  std::size_t FullMaskCount() const { return fullMask_.size(); }
  std::size_t DelegateMaskCount() const { return delegateMask_.size(); }

  // Clip names the engine's blending of animations leaves out (the mesh switch hands them at its
  // start). This stand-in blends no clips: the names are kept and answered, and playing is unchanged.
  void SetIgnoreAnim(const std::string& name) { ignoredAnims_.insert(name); }
  const std::set<std::string>& IgnoredAnims() const { return ignoredAnims_; }

  // The clip played from now on (a clip name is its file path).
  bool SetDefaultAnimation(const std::string& name) { return SetCurrentAnimation(name); }
  // The skinning kind the key frames were given with.
  int SkinningKind = 0;

  bool AutoPlay = false;
  // Reads the key-frame files pushed since the last call, each a clip named by its path (false with a
  // logged message when one cannot be read; the others are kept), poses the skeleton at the play
  // position, and with AutoPlay set starts playing.
  bool CreateResource();
  // Poses the skeleton of the node at the play position of the current clip.
  void ApplyPose() const;

  // Key-frame sets built at run time (memory_key_frames.h), by name. Creating a set of a name again
  // starts it anew.
  void CreateMemoryKeyFrame(const std::string& name);
  // A curve of the set for the transform's property; false for an unknown set or property.
  bool CreateCurve(const std::string& name, TransformComponent* transform, const std::string& property);
  // A key at the time holding the transform's current value of the property; false without such a
  // set and curve.
  bool AddKeyFrameToCurve(TransformComponent* transform, const std::string& name, const std::string& property,
                          double time);
  // The set becomes the played one; else a clip of that name plays from its start (Play with
  // PT_FORWARD); false for an unknown name.
  bool Play(const std::string& name);
  // The played set to the end of its keys.
  void SetCurrentTimeToEnd();
  // The span of video time (seconds) over which the set plays; false for an unknown name.
  bool SetAnimationWorkTime(const std::string& name, double start, double end);
  const MemoryKeyFrames* MemoryKeyFrame(const std::string& name) const;
  // Poses the transforms of every played set whose work time holds the video time (seconds) with
  // their curves' values at the time since the span's start; answers how many sets posed.
  int PoseAtVideoTime(double seconds);

 protected:
  void OnUpdate(double timespan) override;

 private:
  // A clip's frames, and its loop flag once one was given for it.
  struct ClipEntry {
    std::int64_t frames = 0;
    double frameRate = 0.0;
    std::optional<bool> loop;
  };
  std::map<std::string, ClipEntry> clips_;
  std::map<std::string, std::shared_ptr<const meshfile::KeyFrames>> files_;
  std::vector<std::string> pending_;
  std::vector<std::string> filePaths_;
  std::string current_;
  AnimationClock clock_;
  std::map<std::string, MemoryKeyFrames> memory_;
  std::string playedMemory_;
  void Note(const char* call) {
    if (recent_.size() == kRecentCalls) recent_.erase(recent_.begin());
    recent_.emplace_back(call);
  }
  static constexpr std::size_t kRecentCalls = 8;
  std::vector<std::string> recent_;
  std::set<std::string> ignoredAnims_;
  bool stateMachinesRunning_ = false;
  std::vector<std::shared_ptr<AnimationStateMachine>> machines_;
  std::vector<std::weak_ptr<TransformComponent>> fullMask_, delegateMask_;
  void PoseFromMachine();
  // Poses the node's skeleton through `pose`, the masked transforms kept as they were, then its
  // retargets; nothing without a skeleton.
  void PoseSkeleton(const std::function<void(const SkeletonComponent&)>& pose) const;
  std::map<std::string, value::Value> parameters_;
};

}  // namespace glimmora::tamrixcore
