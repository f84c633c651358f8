/*
 * Turns the eye nodes of a model from one of three sources, chosen anew in each late update: a
 * received hub record, the platform's eye transforms, or the tracker's gaze. LoadConfig must run
 * before GetEyeNodes, which looks up the configured names and stores each node with its starting
 * rotation in eyes_. The received and platform paths overwrite the local rotation of entries 0 and
 * 1, while the gaze path smooths one rotation and applies it on top of each eye's start. With
 * Sending on, the platform and gaze paths also put their result into the hub.
 */
#include "behaviors/tracking/eye_rotate_behavior.h"

#include <algorithm>
#include <cmath>

#include "behaviors/members.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "maths/rotations.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using T = EyeRotate;
using avatarhub::vtuber_msg_hub;
using face::tolmi::TrackingComponent;
using maths::Quaternion;

const Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
const maths::vector3 kForward(0.0f, 0.0f, 1.0f);

bool InEditor() {
  return core::Flags().editor;
}

double NumberIn(const value::Table& object, const char* key, double otherwise) {
  return object.rawget(key).asNumber().value_or(otherwise);
}

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeBehavior<T>(runtime, classes, "EyeRotate");
  ReferenceMember(cls, "Tracking", NativeTypeNamed(classes, "TrackingComponent"));
  FilePathMember(cls, "NodesConfig", {"json"}, Setter<T>([](T& self, const value::Value& v) {
                   const std::string* path = v.asString();
                   self.SetNodesConfig(path ? *path : std::string());
                 }));
  PlainMember(cls, "RotateAxis");
  PlainMember(cls, "Sending");
  PlainMember(cls, "Receiving");
  value::ClassBuilder<T>(classes, cls)
      .Method("LoadConfig", [](T& self) { self.LoadConfig(); })
      .Method("GetEyeNodes", [](T& self) { self.GetEyeNodes(); });
  return cls;
}

}  // namespace

// Takes the rotation from the first three columns of a column-major 4x4 matrix; the translation is
// ignored. A quarter turn about z has m[1] = 1, m[4] = -1 and m[10] = 1, so t = 1, w = 0.707 and z
// = -0.707, which the final negation turns into 0.707.
Quaternion EyeTransformRotation(const std::optional<host::Numbers>& transform) {
  if (!transform || transform->size() < 16) return kIdentity;
  const host::Numbers& m = *transform;
  const double t = m[0] + m[5] + m[10];
  // Below -1 the square root would have no real result. Near a half turn w goes to 0, and the next
  // check keeps it from being a divisor.
  if (t < -1.0) return kIdentity;
  const double w = std::sqrt(t + 1.0) / 2.0;
  if (w < 0.0001) return kIdentity;
  const double x = (m[9] - m[6]) / (4.0 * w), y = (m[2] - m[8]) / (4.0 * w), z = (m[4] - m[1]) / (4.0 * w);
  return Quaternion(static_cast<float>(w), static_cast<float>(-x), static_cast<float>(-y),
                    static_cast<float>(-z));
}

// Angles (x, y, z) are rebuilt as (x, z, y), so the first one is kept.
Quaternion SwapSecondAndThirdAngles(const Quaternion& q) {
  const maths::vector3 angles = maths::ToEulerAngle(q);
  return maths::RotateXYZ(maths::vector3(angles.x, angles.z, angles.y));
}

void DescribeEyeRotateClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<EyeRotate>([&runtime, &classes] { return MakeClass(runtime, classes); });
}

std::span<const BoundField<T>> EyeRotate::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      bound::Field<&T::Tracking>("Tracking"),
      bound::Field<&T::nodesConfig_>("NodesConfig"),
      {"RotateAxis", bound::Read<&T::RotateAxis>,
       [](T& self, const value::Value& v) { self.RotateAxis = v.asNumber().value_or(1.0); }},
      bound::Field<&T::Sending>("Sending"),
      bound::Field<&T::Receiving>("Receiving")};
  return kFields;
}

tamrixcore::NodePtr EyeRotate::HostNode() const {
  auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

std::shared_ptr<TrackingComponent> EyeRotate::LiveTracker() const {
  return Tracking && !Tracking->isReleased() ? Tracking : nullptr;
}

void EyeRotate::SetNodesConfig(std::string path) {
  nodesConfig_ = std::move(path);
  LoadConfig();
  GetEyeNodes();
}

void EyeRotate::LoadConfig() {
  if (nodesConfig_.empty()) return;
  const value::Value file = core::LaodJsonFile(nodesConfig_);
  const value::Table* object = file.tablePointer();
  if (!object) return;
  // Filled aside and moved in at the end, so an empty path or a file that is no object keeps the
  // former settings. A file that does load replaces them all, with defaults for absent keys.
  EyeConfig config;
  if (const value::Table* names = object->rawget("nodes").tablePointer()) {
    config.nodes.emplace();
    for (std::int64_t k = 1, n = names->length(); k <= n; ++k)
      if (const std::string* name = names->at(k).asString()) config.nodes->push_back(*name);
  }
  config.y_offset = NumberIn(*object, "y_offset", 0.0);
  config.y_factor = NumberIn(*object, "y_factor", 1.0);
  // This must not be negative: ApplyTracked clamps between -y_threshold and y_threshold, and
  // std::clamp needs its lower bound no higher than its upper.
  config.y_threshold = NumberIn(*object, "y_threshold", 0.268);
  config.angle_threshold = NumberIn(*object, "angle_threshold", 0.259);
  config_ = std::move(config);
}

void EyeRotate::GetEyeNodes() {
  const tamrixcore::NodePtr host = HostNode();
  // Without a "nodes" list the eyes found before stay; an empty list clears them.
  if (!host || !config_.nodes) return;
  eyes_.clear();
  for (const std::string& name : *config_.nodes) {
    tamrixcore::NodePtr node = host->GetNodeByName(name);
    // Names that are not found take no entry, so indices count the found nodes only. The config
    // has to name the left eye first and the right eye second, as SetEntry uses 0 and 1 for them.
    if (!node) continue;
    auto transform = node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    if (!transform) continue;
    // The local rotation at the time of this call becomes the start that ApplyTracked multiplies
    // onto.
    eyes_.push_back({node, transform, transform->GetLocalRotation()});
  }
}

// Behaviours are made by the bundle reader and scripts, which reach the runtime as the current one.
EyeRotate::EyeRotate(runtime::Runtime& runtime) : runtime_(runtime) {}

void EyeRotate::_OnAwake() {
  // A tracker that is already set wins over the one on the behaviour's own node.
  if (!Tracking)
    if (const tamrixcore::NodePtr host = HostNode())
      Tracking = host->GetComponentAs<TrackingComponent>(face::tolmi::CT_TRACK);
  LoadConfig();
  GetEyeNodes();
}

double EyeRotate::Now() const {
  return runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
}

void EyeRotate::_OnStart() {
  startTime_ = Now();
}

void EyeRotate::_OnLateUpdate(double /*frameTime*/) {
  const auto tracker = LiveTracker();
  // Receiving works without a tracker. Past the Receiving branch the tracker is therefore known to
  // be non-null, which the dereference at the end relies on.
  if (!tracker && !Receiving) return;
  if (Receiving) {
    ApplyReceived();
    return;
  }
  host::AI* ai = InEditor() ? nullptr : runtime_.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->GetARKitFlag()) {
    ApplyPlatform();
    return;
  }
  ApplyTracked(*tracker);
}

void EyeRotate::ApplyReceived() {
  const vtuber_msg_hub::Record* record = runtime_.Get<vtuber_msg_hub>().Get(vtuber_msg_hub::ReceivingId);
  if (!record) return;
  // A side missing from the record leaves that eye as it is.
  if (record->rotLEye) SetEntry(0, *record->rotLEye);
  if (record->rotREye) SetEntry(1, *record->rotREye);
}

void EyeRotate::SetEntry(std::size_t entry, const Quaternion& rotation) {
  if (entry < eyes_.size() && !eyes_[entry].node->isReleased())
    eyes_[entry].transform->SetLocalRotation(rotation);
}

maths::Quaternion EyeRotate::AxisMode(const Quaternion& q) const {
  return RotateAxis == 0.0 ? SwapSecondAndThirdAngles(q) : q;
}

void EyeRotate::ApplyPlatform() {
  host::AI* ai = runtime_.Get<host::BridgeModule>().RequireAI();
  // Without a face both eyes go to identity, and that is also what gets sent.
  Quaternion left = kIdentity, right = kIdentity;
  const std::optional<std::int64_t> faces = ai ? ai->GetARKitFaceNum() : std::nullopt;
  if (faces && *faces > 0) {
    left = AxisMode(EyeTransformRotation(ai->GetARKitLeftEyeTransform()));
    right = AxisMode(EyeTransformRotation(ai->GetARKitRightEyeTransform()));
  }
  SetEntry(0, left);
  SetEntry(1, right);
  if (Sending) Send(left, right);
}

void EyeRotate::ApplyTracked(const TrackingComponent& tracker) {
  // An untracked face keeps the forward gaze, so the filter eases the eyes back towards their
  // start. A tracked face without a look-at value returns early instead, and the eyes hold still.
  maths::vector3 gaze = kForward;
  if (tracker.IsTracked()) {
    const std::optional<maths::vector3> lookat = tracker.GetLookat();
    if (!lookat) {
      core::LOG("[Eye rotate behavior] look at is invalid!");
      return;
    }
    gaze = *lookat;
    const double y = (gaze.y + config_.y_offset) * config_.y_factor;
    // With the default settings a gaze.y of 0.4 is cut to 0.268.
    gaze.y = static_cast<float>(std::clamp(y, -config_.y_threshold, config_.y_threshold));
  }
  Quaternion q = maths::AxisToAxis(kForward, gaze);
  const double t = Now() - startTime_;
  // The first rotation seeds the filter and is used as it is. Filtering comes before AxisMode, so
  // the filter's history holds unswapped rotations.
  if (!filter_)
    filter_.emplace(t, q, core::OneEuroParameters{2.0, 0.0, 1.0});
  else
    q = filter_->filter(t, q);
  q = AxisMode(q);
  // As kForward is (0, 0, 1), the dot product is gaze.z. At the default 0.259 a gaze.z of 0.2
  // leaves the eyes where they are, though the filter has still taken the sample.
  const bool follows = glm::dot(kForward, gaze) >= config_.angle_threshold;
  std::optional<Quaternion> sent[2];
  std::size_t collected = 0;
  for (Eye& eye : eyes_) {
    if (eye.node->isReleased()) continue;
    if (follows) eye.transform->SetLocalRotation(eye.start * q);
    // Read back from the node, so the sent value includes the eye's start and is also right while
    // the eyes hold. ApplyReceived writes such values directly. With fewer than two live eyes the
    // rest stay empty.
    if (collected < 2) sent[collected++] = eye.transform->GetLocalRotation();
  }
  if (Sending) Send(sent[0], sent[1]);
}

void EyeRotate::Send(std::optional<Quaternion> left, std::optional<Quaternion> right) const {
  runtime_.Get<vtuber_msg_hub>().PutEyeRotation(vtuber_msg_hub::SendingId, left, right);
}

}  // namespace glimmora::behaviors::tracking
