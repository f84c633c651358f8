#pragma once
// MotionSwitchLogic ("scrs:behavior/animation/motionSwitchLogic"): chooses by one motion index what
// moves an avatar's skeleton: -1 upper-body tracking (the half-body and 3D hand pose drivers), 0 head
// tracking (the head driver; arms and hands rest in their start pose), k >= 1 clip k of the
// AnimationSwitch, played through its state machine. A clip other than the default one returns to
// the default index when it ends.
//
// The drivers are behaviours of the avatar app, found by script path on script components (the head
// driver on `headdriver`, the two body drivers on the host node's own) and reached by name only:
// their bone fields (nodes), `HeadNode`, `HeadSke`, the flag `AddOnAnimaion`, and the operations
// UpdateMotion(def), UpdateHalfBody(), UpdateHandPose(). A bone a driver lacks is skipped.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviors/animation/animation_switch.h"
#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "maths/maths.h"

namespace glimmora::behaviors::animation {

inline constexpr const char* kMotionSwitchLogicPath = "scrs:behavior/animation/motionSwitchLogic";
inline constexpr const char* kHeadDriverPath = "scrs:behavior/vtuber_behavior/bodymotiondriver/headdriver";
inline constexpr const char* kHalfBodyPosePath =
    "scrs:behavior/vtuber_behavior/bodymotiondriver/halfBodyPose";
inline constexpr const char* kHandPose3DPath = "scrs:behavior/vtuber_behavior/bodymotiondriver/handPose3D";

// The bone lists, by position.
const std::vector<std::string>& HalfBodyBones();  // 6
const std::vector<std::string>& HeadBones();      // 5
const std::vector<std::string>& HandBones();      // 42

class MotionSwitchLogic : public BoundBehavior<MotionSwitchLogic> {
 public:
  void PlayAnimation(std::int64_t motion);
  void PlayAnimationFrame(std::int64_t clip, double frame);
  void UpdateMotion(double frameTime);
  void GetInitHalfBodyPoses();
  void GetInitHandPoses();
  void GetInitHeadPoses();
  void RestoreHalfBoneBones();
  void RestoreHandBones();
  void RestoreHeadBones();

  std::int64_t CurrentIndex() const { return current_; }
  std::int64_t DefaultIndex() const { return dftAnimIdx_; }
  std::int64_t AnimationIndex() const { return animationIndex_; }
  bool UpdateEnable = true;

  static std::span<const BoundField<MotionSwitchLogic>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;

 private:
  using Rotations = std::vector<std::optional<maths::Quaternion>>;
  std::shared_ptr<tamrixcore::AnimationComponent> Animation() const;
  static void Capture(const value::Value& driver, const std::vector<std::string>& bones, Rotations& into);
  static void Restore(const value::Value& driver, const std::vector<std::string>& bones,
                      const Rotations& from);
  // The head bones as the head driver offers them: HeadNode, HeadSke, Spine1 to Spine3.
  std::vector<std::string> HeadFields() const;
  bool HeadOffersBoth() const;

  std::int64_t dftAnimIdx_ = 0, animationIndex_ = 0;
  std::int64_t current_ = 0;
  bool defaultPlayed_ = false;
  value::Value headDriver_, halfBody_, hand_;
  std::shared_ptr<AnimationSwitch> switch_;
  Rotations halfBodyStart_ = Rotations(6), handStart_ = Rotations(42), headStart_ = Rotations(5);
};

// Describes the class in the runtime's class table (at install) and registers its behaviour file.
void RegisterMotionSwitchLogic(value::ClassTable& classes);

}  // namespace glimmora::behaviors::animation
