#pragma once
// MeshSwitchBehavior: swaps parts of an avatar when a configured combination of the tracker's
// expression weights has held for a number of frames: hides the base node, shows the target's nodes,
// plays the clip of the configured animation node, freezes the attached expression behaviour (its
// Freezable) and drives one mouth channel of that node's morph component; when no target holds any
// more and the clip has ended, the base comes back, the expression thaws and the mouth channels fade.
//
// Registered as "MeshSwitchBehavior" (base OrvelBehavior) behind the behaviour file
// "scrs:behavior/tracking_behavior/mesh_switch_behavior". Stored members in order: tracking
// (TrackingComponent), config (a "json" file path; writing it asks for a new initialisation at the next
// update), "delay frames" (0 to 300, 30).
//
// The configuration: {"base": node, "attach": {"name": node, "script": the instance's key in its
// script component}, "animation": {"name": node, "ignore": [clip names for SetIgnoreAnim]},
// "targets": [{"name": [nodes], "condition": {blendshape: [low, high]}, "freeze": bool, "mouthbs":
// channel of group 0 or -1}]}, every node below the host node. A target is found from the
// (delay + 2)-th consecutive tracked frame on which it is the first to hold (both ends included; a
// name the tracker lacks counts as 0).
//
// Mouth values go to the morph component as written here (2.5 x progress during the freeze ramp,
// then 100; 100 x (1 - progress) over channels 0 to 7 during the thaw, then 0); the component keeps
// its own 0 to 1 scale and clamps them.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "behaviors/bound_fields.h"
#include "behaviors/tracking/frame_countdown.h"
#include "behaviors/tracking/freezable.h"
#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/tree_cached_component.h"

namespace glimmora::behaviors::tracking {

inline constexpr const char* kMeshSwitchBehaviorPath = "scrs:behavior/tracking_behavior/mesh_switch_behavior";

class MeshSwitchBehavior : public BoundBehavior<MeshSwitchBehavior, core::NativeStartBehavior> {
 public:
  struct Condition {
    std::string name;
    double low = 0.0, high = 0.0;
    std::optional<std::size_t> slot;  // the name's tracker index, resolved per tracker
  };
  struct Target {
    std::vector<tamrixcore::NodePtr> nodes;
    std::vector<Condition> condition;
    bool freeze = false;
    std::int64_t mouthbs = -1;
  };

  std::shared_ptr<face::tolmi::TrackingComponent> GetTracking() const { return tracking_; }
  void SetTracking(std::shared_ptr<face::tolmi::TrackingComponent> tracking) {
    tracking_ = std::move(tracking);
  }
  const std::string& GetConfig() const { return config_; }
  void SetConfig(std::string path);
  int GetDelayFrames() const { return delay_.GetCount(); }
  void SetDelayFrames(int frames) { delay_.SetCount(frames); }

  void _Init();
  // The target found this frame (its position in the list), or none.
  std::optional<std::size_t> _GetSatisfiedTarget();
  // The tracker's weight of a name, 0 for a name it lacks.
  double _GetBsWeight(const std::string& name) const;
  static bool _Break(const Condition& condition, double weight);
  void _ActivateBase(bool active);
  void _ActivateTargetNodes(std::optional<std::size_t> target, bool active);
  void _UpdateMouthBS(std::int64_t channel);
  void _ResetMouthBS();

  bool Initialised() const { return initialised_; }
  const std::vector<Target>& Targets() const { return targets_; }
  std::optional<std::size_t> Shown() const { return shown_; }
  // The value the last mouth drive wrote, as written (before the component's clamp).
  double LastMouthValue() const { return lastMouth_; }

  static std::span<const BoundField<MeshSwitchBehavior>> BoundFields();

 protected:
  void _OnUpdate(double timespan) override;

 private:
  const face::tolmi::TrackingComponent* LiveTracker() const;
  tamrixcore::MorpherComponent* AttachedMorph();

  std::shared_ptr<face::tolmi::TrackingComponent> tracking_;
  std::string config_;
  FrameCountdown delay_{30}, freeze_{30}, unfreeze_{10};
  bool initialised_ = false;
  tamrixcore::NodePtr base_, attachNode_;
  Freezable* attached_ = nullptr;
  value::Value attachedInstance_;  // keeps the attached instance alive while it is used
  std::shared_ptr<tamrixcore::AnimationComponent> animation_;
  std::vector<Target> targets_;
  std::optional<std::size_t> shown_;
  // Last frame's first holding target, kNoTarget for none (a plain number: read every frame).
  static constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);
  std::size_t candidate_ = kNoTarget;
  double lastMouth_ = 0.0;
  void ResolveConditions(const face::tolmi::TrackingComponent& tracker);
  // The tracker the conditions' indices were resolved on, and its name count then.
  const face::tolmi::TrackingComponent* resolvedTracker_ = nullptr;
  std::size_t resolvedCount_ = 0;
  tamrixcore::TreeCachedComponent<tamrixcore::MorpherComponent> attachedMorph_{tamrixcore::CT_MORPH};
};

// Describes the script class in the runtime's class table (when its library installs).
void DescribeMeshSwitchBehaviorClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::tracking
