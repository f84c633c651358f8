/*
 * Turns nodes by a tracked head rotation and describes the three behaviour classes that do so.
 * TrackHeadRot takes angles straight from the recognition result, filters them and writes one
 * world rotation. The two bone behaviours take a finished rotation from the tracker and spread it
 * over local rotations. They share HeadBones, where LoadConfig fills names and weights and Init
 * then turns the names into bones, so Init has to come second. Names, weights and bones are
 * matched by index alone.
 */
#include "behaviors/tracking/head_rotation.h"

#include <numbers>

#include "behaviors/members.h"
#include "core/json/orvel_json.h"
#include "maths/rotations.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using face::tolmi::TrackingComponent;
using maths::Quaternion;
using vision::RecognitionComponent;

const Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
// The key of the recognition result whose first person's numbers carry the head angles.
constexpr std::int64_t kHeadAnglesKind = 1;
// TrackHeadRot reads the result by this literal key; renumbering cvFace stops the build here
// instead of silently reading another kind.
static_assert(kHeadAnglesKind == RecognitionComponent::cvFace);

float Radians(double degrees) {
  return static_cast<float>(degrees * std::numbers::pi / 180.0);
}

template <class T>
void BoneMembers(const value::ClassTable& classes, const value::ClassPtr& cls) {
  FilePathMember(cls, "HeadConfig", {"json"}, Setter<T>([](T& self, const value::Value& v) {
                   const std::string* path = v.asString();
                   // Writes go through the setter so that a new path also reloads the file and the
                   // bones. A value that is no string becomes the empty path, for which LoadConfig
                   // keeps the earlier configuration.
                   self.SetHeadConfig(path ? *path : std::string());
                 }));
  ReferenceMember(cls, "Tracking", NativeTypeNamed(classes, "TrackingComponent"));
}

// Answers the builder so that a class with methods of its own can chain them on, as
// HeadBlendBehavior does.
template <class T>
value::ClassBuilder<T> BoneMethods(value::ClassTable& classes, const value::ClassPtr& cls) {
  value::ClassBuilder<T> builder(classes, cls);
  builder.Method("LoadConfig", [](T& self) { self.LoadConfig(); }).Method("Init", [](T& self) {
    self.Init();
  });
  return builder;
}

value::ClassPtr MakeTrackHeadRotClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<TrackHeadRot>(runtime, classes, "TrackHeadRot");
  ReferenceMember(cls, "recognition", NativeTypeNamed(classes, "RecognitionComponent"));
  return cls;
}

value::ClassPtr MakeHeadBehaviorClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<HeadBehavior>(classes, "HeadBehavior");
  BoneMembers<HeadBehavior>(classes, cls);
  BoneMethods<HeadBehavior>(classes, cls);
  return cls;
}

value::ClassPtr MakeHeadBlendBehaviorClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<HeadBlendBehavior>(classes, "HeadBlendBehavior");
  BoneMembers<HeadBlendBehavior>(classes, cls);
  PlainMember(cls, "Track_Ani_Rate");
  BoneMethods<HeadBlendBehavior>(classes, cls)
      .Method("_CalTrackingRot", [](HeadBlendBehavior& self, Quaternion r) { self._CalTrackingRot(r); })
      .Method("_SlerpWithBone", [](HeadBlendBehavior& self) { self._SlerpWithBone(); });
  return cls;
}

}  // namespace

void DescribeHeadRotationClasses(runtime::Runtime& runtime, value::ClassTable& classes) {
  // Both references are captured, so the runtime and the class table must still exist when the
  // class is made.
  classes.DescribeScriptClass<TrackHeadRot>(
      [&runtime, &classes] { return MakeTrackHeadRotClass(runtime, classes); });
  classes.DescribeScriptClass<HeadBehavior>(&MakeHeadBehaviorClass);
  classes.DescribeScriptClass<HeadBlendBehavior>(&MakeHeadBlendBehaviorClass);
}

// TrackHeadRot.

double TrackHeadRot::Now() const {
  return runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
}

std::span<const BoundField<TrackHeadRot>> TrackHeadRot::BoundFields() {
  static constexpr BoundField<TrackHeadRot> kFields[] = {
      bound::Field<&TrackHeadRot::recognition>("recognition")};
  return kFields;
}

void TrackHeadRot::_OnAwake() {
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  transform_ =
      host ? host->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  start_ = transform_ ? transform_->GetWorldRotation() : kIdentity;
  startTime_ = Now();
  // Awake overwrites factors set before it. They are read once, when the first face makes the
  // filter, so a change in between still counts and a later one does not reach it.
  SmoothFactorA = 3.0;
  SmoothFactorB = 1.0;
  SmoothFactorC = 2.0;
}

void TrackHeadRot::_OnUpdate(double /*frameTime*/) {
  if (!recognition || recognition->isReleased()) return;
  const value::Value results = recognition->GetResult();
  const value::Table* result = results.tablePointer();
  const value::Table* persons = result ? result->rawget(value::Int(kHeadAnglesKind)).tablePointer() : nullptr;
  const value::Table* face = persons ? persons->at(1).tablePointer() : nullptr;
  if (!face) return;
  // Position p sits at key p + 1; a missing number counts as 0 degrees.
  auto angle = [face](std::int64_t p) { return Radians(face->at(p + 1).asNumber().value_or(0.0)); };
  // The list holds pitch before yaw, while YawPitchRoll takes yaw first.
  const float pitch = angle(216), yaw = angle(218), roll = angle(220);
  Quaternion q = maths::YawPitchRoll(yaw, pitch, roll);
  const double t = Now() - startTime_;
  if (!filter_)
    filter_.emplace(t, q, core::OneEuroParameters{SmoothFactorA, SmoothFactorB, SmoothFactorC});
  else
    q = filter_->filter(t, q);
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  auto transform =
      host ? host->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM) : nullptr;
  // Composed from the fixed start rotation, not from the node's current one, so the turns do not
  // add up from frame to frame.
  if (transform) transform->SetWorldRotation(start_ * q);
}

// HeadBones.

std::span<const BoundField<HeadBones>> HeadBones::BoundFields() {
  static constexpr BoundField<HeadBones> kFields[] = {bound::Field<&HeadBones::headConfig_>("HeadConfig"),
                                                      bound::Field<&HeadBones::Tracking>("Tracking")};
  return kFields;
}

// Null for an unset as well as a released tracker, so the updates need a single test.
std::shared_ptr<TrackingComponent> HeadBones::LiveTracker() const {
  return Tracking && !Tracking->isReleased() ? Tracking : nullptr;
}

void HeadBones::SetHeadConfig(std::string path) {
  headConfig_ = std::move(path);
  LoadConfig();
  Init();
}

void HeadBones::LoadConfig() {
  if (headConfig_.empty()) return;
  const value::Value file = core::LaodJsonFile(headConfig_);
  const value::Table* object = file.tablePointer();
  if (!object) return;
  // Cleared only once the file has given a table, which is what keeps the old lists after a failed
  // read. A table without "nodes" leaves the names empty, and then Init and both updates return
  // early.
  names_.clear();
  weights_.clear();
  if (const value::Table* names = object->rawget("nodes").tablePointer())
    for (std::int64_t k = 1, n = names->length(); k <= n; ++k) {
      const std::string* name = names->at(k).asString();
      // An entry that is no string still takes its place, as an empty name. With nodes ["a", 5,
      // "b"] and weights [0.2, 0.3, 0.5], "b" stays at index 2 and keeps 0.5.
      names_.push_back(name ? *name : std::string());
    }
  // An entry that is no number weighs 0, which is not the same as a missing weight:
  // ForEachWeightedBone still visits the bone, and HeadBehavior sets it to the identity.
  if (const value::Table* weights = object->rawget("weight").tablePointer())
    for (std::int64_t k = 1, n = weights->length(); k <= n; ++k)
      weights_.push_back(weights->at(k).asNumber().value_or(0.0));
}

void HeadBones::Init() {
  auto host = rawget("Node").asHandleOf<tamrixcore::Node>();
  if (!host || host->isReleased() || names_.empty()) return;
  tamrixcore::NodePtr root = host->GetRoot();
  bones_.clear();
  for (const std::string& name : names_) {
    Bone bone;
    if (tamrixcore::NodePtr node = name.empty() ? nullptr : root->GetNodeByName(name))
      bone.transform = node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    // The rest pose is whatever local rotation the bone has at this lookup; a later Init takes it
    // anew.
    if (bone.transform) bone.initial = bone.transform->GetLocalRotation();
    // Added even when no node was found, to keep the indexes in step with the weights;
    // ForEachWeightedBone passes over the null transform.
    bones_.push_back(std::move(bone));
  }
}

// Needed for a path written before there was a host node: SetHeadConfig had read the file then,
// but its Init returned without looking up bones.
void HeadBones::_OnAwake() {
  LoadConfig();
  Init();
}

// HeadBehavior.

void HeadBehavior::_OnUpdate(double /*frameTime*/) {
  const auto tracker = LiveTracker();
  if (Names().empty() || !tracker) return;
  const Quaternion r = tracker->GetTrackingRotation();
  ForEachWeightedBone([&](std::size_t, Bone& bone, double weight) {
    // The weight is the share of the turn: with r a turn of 30 degrees, weights 0.5, 0.3 and 0.2
    // give the bones 15, 9 and 6 degrees, together the whole turn down a chain.
    bone.transform->SetLocalRotation(maths::Slerp(kIdentity, r, static_cast<float>(weight)));
  });
}

// HeadBlendBehavior.

std::span<const BoundField<HeadBlendBehavior>> HeadBlendBehavior::BoundFields() {
  static constexpr BoundField<HeadBlendBehavior> kFields[] = {
      {"Track_Ani_Rate", bound::Read<&HeadBlendBehavior::Track_Ani_Rate>,
       [](HeadBlendBehavior& self, const value::Value& v) {
         // A value that is no number becomes 0, so the bones take the tracked pose without
         // blending.
         self.Track_Ani_Rate = v.asNumber().value_or(0.0);
       }}};
  return kFields;
}

void HeadBlendBehavior::_CalTrackingRot(const Quaternion& r) {
  // Sized by bones, not by weights, since Init may have changed their number. Entries of bones
  // that are passed over are not updated.
  targets_.resize(bones_.size());
  ForEachWeightedBone([&](std::size_t b, Bone& bone, double weight) {
    // Unlike in HeadBehavior the rest pose stays underneath: a bone of weight 0 has its initial
    // rotation as target, not the identity.
    targets_[b] = bone.initial * maths::Slerp(kIdentity, r, static_cast<float>(weight));
  });
}

void HeadBlendBehavior::_SlerpWithBone() {
  blends_.resize(bones_.size());
  // Sized here too because the method is also registered by itself and can run before any
  // _CalTrackingRot.
  targets_.resize(bones_.size());
  const auto rate = static_cast<float>(Track_Ani_Rate);
  ForEachWeightedBone([&](std::size_t b, Bone& bone, double) {
    // The rate is the share of the current pose that is kept. At 0.8, a bone at 0 degrees with a
    // target of 10 goes to 2, and in the next frame to 3.6; a higher rate follows more slowly, and
    // 1 holds the bone still.
    blends_[b] = maths::Slerp(targets_[b], bone.transform->GetLocalRotation(), rate);
  });
}

void HeadBlendBehavior::_OnUpdate(double /*frameTime*/) {
  const auto tracker = LiveTracker();
  if (Names().empty() || !tracker) return;
  // The order matters: the blends read the targets just made, and the last pass writes the blends
  // to the bones.
  _CalTrackingRot(tracker->GetTrackingRotation());
  _SlerpWithBone();
  ForEachWeightedBone(
      [&](std::size_t b, Bone& bone, double) { bone.transform->SetLocalRotation(blends_[b]); });
}

}  // namespace glimmora::behaviors::tracking
