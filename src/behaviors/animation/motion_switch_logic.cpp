/*
 * Turns one motion index into calls on the tracking drivers or the AnimationSwitch, and keeps the
 * bone rotations needed to return to the start pose. Awake finds the drivers and the switch, start
 * captures the rotations, and updates play the default motion once and then advance whatever the
 * current index selects. PlayAnimation is the one place that changes current_; UpdateMotion reads
 * it to decide what runs and calls PlayAnimation back when a clip has ended. The rotations have to
 * be captured before a motion moves the bones, because index 0 writes them back.
 */
#include "behaviors/animation/motion_switch_logic.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::animation {
namespace {

using T = MotionSwitchLogic;
using recognition::LiveAs;
using tamrixcore::Node;
using tamrixcore::TransformComponent;

// A real is cut toward zero, so 1.8 gives 1, and a value that is no number gives the fallback.
std::int64_t WholeOr(const value::Value& v, std::int64_t otherwise) {
  if (auto whole = v.asInteger()) return *whole;
  if (auto real = v.asNumber()) return static_cast<std::int64_t>(*real);
  return otherwise;
}

bool InEditor() {
  return core::IsFlagSet(core::kEditorFlag);
}

// The script held under the path by the referenced script component; absent when there is none.
value::Value ScriptOn(const value::Value& component, const char* path) {
  // A result that is not a table is turned into an absent value, so callers may test the outcome
  // with either isAbsent or isTable.
  auto scripts = LiveAs<tamrixcore::ScriptComponent>(component);
  value::Value script = scripts ? scripts->GetScript(path) : value::Value();
  return script.isTable() ? script : value::Value();
}

value::Value Field(const value::Value& driver, std::string_view name) {
  return driver.isTable() ? driver.asTable()->get(name) : value::Value();
}

std::shared_ptr<TransformComponent> TransformOf(const std::shared_ptr<Node>& node) {
  return node ? node->GetComponentAs<TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
}

// Null comes back whichever step fails: the driver is no table, the field holds no live node, or
// the node has no transform. Capture and Restore rely on this to skip bones.
std::shared_ptr<TransformComponent> BoneOf(const value::Value& driver, std::string_view name) {
  return TransformOf(LiveAs<Node>(Field(driver, name)));
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "MotionSwitchLogic");
  PlainMember(cls, "dftAnimIdx");
  PlainMember(cls, "animationIndex");
  const value::Value node = NativeTypeNamed(classes, "Node");
  const value::Value scripts = NativeTypeNamed(classes, "ScriptComponent");
  for (const char* name : {"RootNode", "LeftShoulderNode", "RightShoulderNode", "RightNipple", "LeftNipple"})
    ReferenceMember(cls, name, node);
  ReferenceMember(cls, "headdriver", scripts);
  ReferenceMember(cls, "animationswitch", scripts);
  value::ClassBuilder<T>(classes, cls)
      .Method("PlayAnimation", [](T& self, const value::Value& k) { self.PlayAnimation(WholeOr(k, 0)); })
      .Method("PlayAnimationFrame",
              [](T& self, const value::Value& k, const value::Value& frame) {
                self.PlayAnimationFrame(WholeOr(k, 0), frame.asNumber().value_or(0.0));
              })
      .Method("UpdateMotion", &T::UpdateMotion)
      .Method("GetInitHalfBodyPoses", &T::GetInitHalfBodyPoses)
      .Method("GetInitHandPoses", &T::GetInitHandPoses)
      .Method("GetInitHeadPoses", &T::GetInitHeadPoses)
      .Method("RestoreHalfBoneBones", &T::RestoreHalfBoneBones)
      .Method("RestoreHandBones", &T::RestoreHandBones)
      .Method("RestoreHeadBones", &T::RestoreHeadBones);
  return cls;
}

}  // namespace

const std::vector<std::string>& HalfBodyBones() {
  static const std::vector<std::string> bones = {"RightArm", "RightForeArm", "RightHand",
                                                 "LeftArm",  "LeftForeArm",  "LeftHand"};
  return bones;
}

const std::vector<std::string>& HeadBones() {
  static const std::vector<std::string> bones = {"Head", "HeadSke", "Spine1", "Spine2", "Spine3"};
  return bones;
}

// Each hand gives its own name plus five fingers of four joints, 21 in all: RightHand is at 0,
// RightHandThumb1 at 1, RightHandPinky4 at 20 and LeftHand at 21. Captured rotations are stored by
// these positions, so the order must stay the same between capture and restore.
const std::vector<std::string>& HandBones() {
  static const std::vector<std::string> bones = [] {
    std::vector<std::string> all;
    for (const char* hand : {"RightHand", "LeftHand"}) {
      all.emplace_back(hand);
      for (const char* finger : {"Thumb", "Index", "Middle", "Ring", "Pinky"})
        for (int joint = 1; joint <= 4; ++joint)
          all.push_back(hand + std::string(finger) + std::to_string(joint));
    }
    return all;
  }();
  return bones;
}

void RegisterMotionSwitchLogic(value::ClassTable& classes) {
  classes.DescribeScriptClass<MotionSwitchLogic>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<MotionSwitchLogic>(kMotionSwitchLogicPath, classes);
}

// A value written to either index that is not a number becomes 0, which selects head tracking.
std::span<const BoundField<T>> MotionSwitchLogic::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"dftAnimIdx", bound::Read<&T::dftAnimIdx_>,
       [](T& self, const value::Value& v) { self.dftAnimIdx_ = WholeOr(v, 0); }},
      {"animationIndex", bound::Read<&T::animationIndex_>,
       [](T& self, const value::Value& v) { self.animationIndex_ = WholeOr(v, 0); }},
      bound::Field<&T::UpdateEnable>("UpdateEnable")};
  return kFields;
}

std::shared_ptr<tamrixcore::AnimationComponent> MotionSwitchLogic::Animation() const {
  const auto node = LiveAs<Node>(rawget("Node"));
  auto component =
      node ? node->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION) : nullptr;
  return recognition::IsLive(component) ? component : nullptr;
}

void MotionSwitchLogic::_OnAwake() {
  if (!rawget("headdriver").isAbsent()) {
    headDriver_ = ScriptOn(rawget("headdriver"), kHeadDriverPath);
    auto animation = Animation();
    if (!headDriver_.isAbsent() && animation) {
      // Only the first child of HeadSke is passed to the mask, and only when the head driver was
      // found; the two nipple nodes come from this behaviour's own members.
      if (auto headSke = LiveAs<Node>(Field(headDriver_, "HeadSke"));
          headSke && !headSke->GetChildrens().empty())
        if (auto first = TransformOf(headSke->GetChildrens().front())) animation->AddFullMask(first);
      for (const char* nipple : {"RightNipple", "LeftNipple"})
        if (auto transform = TransformOf(LiveAs<Node>(rawget(nipple)))) animation->AddFullMask(transform);
    }
  }
  if (!rawget("animationswitch").isAbsent()) {
    const value::Value found = ScriptOn(rawget("animationswitch"), kAnimationSwitchPath);
    // The cast gives null when the script found is of another class. Updates then only log a
    // warning.
    switch_ = found.isTable() ? std::dynamic_pointer_cast<AnimationSwitch>(found.asTable()) : nullptr;
  }
  const auto node = LiveAs<Node>(rawget("Node"));
  const value::Value own =
      node ? value::Value(node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
           : value::Value();
  halfBody_ = ScriptOn(own, kHalfBodyPosePath);
  hand_ = ScriptOn(own, kHandPose3DPath);
}

void MotionSwitchLogic::_OnStart() {
  // The poses are taken here because the first PlayAnimation call from _OnUpdate comes later, and
  // going back to motion 0 needs them.
  GetInitHalfBodyPoses();
  GetInitHandPoses();
  GetInitHeadPoses();
  // The default clip is set to loop, as UpdateMotion returns to it but never restarts it. An index
  // past the name list is left alone.
  if (dftAnimIdx_ >= 1 && switch_) {
    const auto& names = switch_->ClipNames();
    auto animation = Animation();
    if (animation && dftAnimIdx_ <= static_cast<std::int64_t>(names.size()))
      animation->Loop(names[static_cast<std::size_t>(dftAnimIdx_ - 1)], true);
  }
}

void MotionSwitchLogic::_OnUpdate(double frameTime) {
  if (!switch_) {
    core::WARNING("MotionSwitchLogic AnimationSwitchScript is nil");
    return;
  }
  // The default motion waits for the first update that has a switch, and the flag keeps later
  // updates from forcing it again.
  if (!defaultPlayed_) {
    // In the editor animationIndex_ is replayed on each update, so it is aligned first. With a
    // default of 2 and animationIndex_ still 0, the call below would go straight back to 0.
    if (InEditor()) animationIndex_ = dftAnimIdx_;
    PlayAnimation(dftAnimIdx_);
    defaultPlayed_ = true;
  }
  // This lets an edit of animationIndex_ take effect at once. Repeating it is cheap because
  // PlayAnimation returns when the index has not changed.
  if (InEditor()) PlayAnimation(animationIndex_);
  if (UpdateEnable) UpdateMotion(frameTime);
}

void MotionSwitchLogic::UpdateMotion(double frameTime) {
  const bool head = headDriver_.isTable();
  if (current_ == -1) {
    if (head) headDriver_.asTable()->set("AddOnAnimaion", value::Bool(false));
    // Both body drivers are needed; if either is missing neither is updated.
    if (halfBody_.isTable() && hand_.isTable()) {
      core::CallMethod(halfBody_, "UpdateHalfBody");
      core::CallMethod(hand_, "UpdateHandPose");
    } else {
      core::WARNING("halfBodyPoseDriverScript or handPose3DriverScript is nil");
    }
  } else if (current_ == 0) {
    if (head) {
      headDriver_.asTable()->set("AddOnAnimaion", value::Bool(false));
      core::CallMethod(headDriver_, "UpdateMotion", {value::Num(frameTime)});
    } else {
      core::WARNING("headDriverScript is nil");
    }
  } else if (current_ >= 1) {
    if (head) headDriver_.asTable()->set("AddOnAnimaion", value::Bool(true));
    // The default clip is excluded, so it is not asked whether it has finished. With default 1 and
    // current 3, the end of clip 3 leads to PlayAnimation(1).
    if (current_ != dftAnimIdx_ && switch_ && switch_->IsCurStatePlayFinish()) {
      PlayAnimation(dftAnimIdx_);
      // Without this, the next editor update would play the clip that has just ended again.
      if (InEditor()) animationIndex_ = dftAnimIdx_;
    }
  }
}

void MotionSwitchLogic::PlayAnimation(std::int64_t motion) {
  if (!switch_ || !switch_->IsInited()) {
    core::WARNING("AnimationSwitchScript is not Inited!");
    return;
  }
  // current_ starts at 0, so a first request for 0 ends here, without a reset or a restore.
  if (motion == current_) return;
  if (motion <= 0) {
    if (auto animation = Animation()) {
      animation->ResetAll(false);
      if (auto root = TransformOf(LiveAs<Node>(rawget("RootNode")))) animation->SetDelegateMask(root, true);
    }
    switch_->Stop();
    // Forgetting the state makes the next clip the machine's default state instead of the target
    // of a transition from the clip played before.
    switch_->ClearCurrentState();
    // Only head tracking puts arms and hands back. For -1 the half-body and hand drivers move them
    // from the next UpdateMotion on.
    if (motion == 0) {
      RestoreHandBones();
      RestoreHalfBoneBones();
    }
  } else {
    // The clip is selected before Run, so after a cleared state the machine starts with this clip
    // as its default.
    switch_->SwitchAnimationByIdx(motion);
    const bool running = switch_->IsRunning();
    if (!running) core::WARNING("StateMachine is not running, need to start!");
    // Coming from tracking the machine has been stopped or not yet started, so it must be run;
    // going from clip 2 to clip 3 on a running machine needs only the switch above.
    if (current_ <= 0 || !running) switch_->Run();
  }
  // Set last because the test above still needs the previous motion.
  current_ = motion;
}

void MotionSwitchLogic::PlayAnimationFrame(std::int64_t clip, double frame) {
  if (!switch_) return;
  // An index without a clip falls back to the default clip at frame 1. If the default is below 1,
  // the clip calls that follow find no name and do nothing.
  if (!switch_->IsAniAndFrameValid(clip)) {
    clip = dftAnimIdx_;
    frame = 1;
    core::ERROR("vtuber MotionSwitchLogic PlayAnimationFrame Error aniIdx");
  }
  // The state machine is stopped first so that it does not drive the bones too. The clip is then
  // played, set to the frame and paused there, which holds a still pose.
  switch_->Stop();
  switch_->Play(clip);
  switch_->Reset(clip, frame);
  switch_->Pause(clip, true);
}

void MotionSwitchLogic::Capture(const value::Value& driver, const std::vector<std::string>& bones,
                                Rotations& into) {
  // A bone that is not found leaves its slot as it was, empty on the first capture, and Restore
  // passes over empty slots. Checking both sizes keeps a longer bone list from running past the
  // storage.
  for (std::size_t i = 0; i < bones.size() && i < into.size(); ++i)
    if (auto bone = BoneOf(driver, bones[i])) into[i] = bone->GetLocalRotation();
}

void MotionSwitchLogic::Restore(const value::Value& driver, const std::vector<std::string>& bones,
                                const Rotations& from) {
  for (std::size_t i = 0; i < bones.size() && i < from.size(); ++i)
    if (from[i])
      if (auto bone = BoneOf(driver, bones[i])) bone->SetLocalRotation(*from[i]);
}

// Head capture and restore happen only when both of these bones are there; the spine bones may be
// missing one by one.
bool MotionSwitchLogic::HeadOffersBoth() const {
  return headDriver_.isTable() && BoneOf(headDriver_, "HeadNode") && BoneOf(headDriver_, "HeadSke");
}

// The first name differs from HeadBones, which has Head where the driver's field is HeadNode.
// Slots in headStart_ follow this list.
std::vector<std::string> MotionSwitchLogic::HeadFields() const {
  return {"HeadNode", "HeadSke", "Spine1", "Spine2", "Spine3"};
}

void MotionSwitchLogic::GetInitHalfBodyPoses() {
  if (halfBody_.isTable()) Capture(halfBody_, HalfBodyBones(), halfBodyStart_);
}

void MotionSwitchLogic::GetInitHandPoses() {
  if (hand_.isTable()) Capture(hand_, HandBones(), handStart_);
}

void MotionSwitchLogic::GetInitHeadPoses() {
  if (HeadOffersBoth()) Capture(headDriver_, HeadFields(), headStart_);
}

void MotionSwitchLogic::RestoreHalfBoneBones() {
  if (halfBody_.isTable()) Restore(halfBody_, HalfBodyBones(), halfBodyStart_);
}

void MotionSwitchLogic::RestoreHandBones() {
  if (hand_.isTable()) Restore(hand_, HandBones(), handStart_);
}

// PlayAnimation does not call this, since at motion 0 the head driver moves the head itself;
// scripts can call it by name.
void MotionSwitchLogic::RestoreHeadBones() {
  if (HeadOffersBoth()) Restore(headDriver_, HeadFields(), headStart_);
}

}  // namespace glimmora::behaviors::animation
