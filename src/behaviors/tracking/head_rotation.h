#pragma once
// The head rotation behaviours, each a behaviour class (base OrvelBehavior):
//
//   TrackHeadRot       "scrs:behavior/tracking_behavior/track_head_rot"; member recognition
//                      (RecognitionComponent). Turns its host node (world rotation: start rotation x q)
//                      by the head angles of the first person under key 1 of the recognition result
//                      (pitch, yaw, roll in degrees at numbers 216, 218, 220 from 0; q = YawPitchRoll
//                      (yaw, pitch, roll)), smoothed by a one-euro quaternion filter (SmoothFactorA 3
//                      minimum cut-off, SmoothFactorB 1 speed, SmoothFactorC 2 derivative cut-off) made
//                      at the first face, which passes q unfiltered. Key 1 is our recognition
//                      component's cvFace. Start rotation and time are taken at Awake; without a face
//                      the node stays where it is.
//   HeadBehavior       "scrs:behavior/tracking_behavior/track_head_rot_weight"; members HeadConfig
//                      (a "json" file path) and Tracking (TrackingComponent). Spreads the tracker's
//                      head rotation r over a bone chain: each bone's local rotation becomes
//                      Slerp(identity, r, weight), its rest pose not kept.
//   HeadBlendBehavior  "scrs:behavior/tracking_behavior/track_head_rot_weight_blend"; members HeadConfig,
//                      Tracking and Track_Ani_Rate (0.0). Each bone's target is initial x Slerp(identity,
//                      r, weight) (_CalTrackingRot), blended towards its current rotation by the rate
//                      (_SlerpWithBone: Slerp(target, current, rate); 0 the tracked pose, 1 the current
//                      one); all blends are computed before any bone is set.
//
// The bone configuration: {"nodes": [bone names, looked up from the root of the host's tree],
// "weight": [a share per bone, in the order of nodes]}. A name no node has is passed over and the
// others keep their own weights; a bone without a weight (a shorter weight list) is left alone. A
// file that cannot be read keeps the previous configuration. Writing HeadConfig reads the file and
// looks the bones up again, or leaves the lookup to Awake while there is no host node.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "core/filters/one_euro_filter.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tracking {

inline constexpr const char* kTrackHeadRotPath = "scrs:behavior/tracking_behavior/track_head_rot";
inline constexpr const char* kHeadBehaviorPath = "scrs:behavior/tracking_behavior/track_head_rot_weight";
inline constexpr const char* kHeadBlendBehaviorPath =
    "scrs:behavior/tracking_behavior/track_head_rot_weight_blend";

class TrackHeadRot : public BoundBehavior<TrackHeadRot> {
 public:
  explicit TrackHeadRot(runtime::Runtime& runtime) : runtime_(runtime) {}  // its class's runtime

  std::shared_ptr<vision::RecognitionComponent> recognition;
  double SmoothFactorA = 3.0, SmoothFactorB = 1.0, SmoothFactorC = 2.0;

  const maths::Quaternion& StartRotation() const { return start_; }

  static std::span<const BoundField<TrackHeadRot>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  void _OnUpdate(double frameTime) override;

 private:
  double Now() const;

  runtime::Runtime& runtime_;
  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  maths::Quaternion start_{1.0f, 0.0f, 0.0f, 0.0f};
  double startTime_ = 0.0;
  std::optional<core::OneEuroFilterQuat> filter_;
};

// The bone chain of HeadBehavior and HeadBlendBehavior: configuration, lookup and members.
class HeadBones : public BoundByName<HeadBones, core::OrvelBehavior> {
 public:
  struct Bone {
    std::shared_ptr<tamrixcore::TransformComponent> transform;  // null: no such node
    maths::Quaternion initial{1.0f, 0.0f, 0.0f, 0.0f};
  };

  std::shared_ptr<face::tolmi::TrackingComponent> Tracking;

  const std::string& GetHeadConfig() const { return headConfig_; }
  // Stores the path, reads the configuration and looks the bones up again.
  void SetHeadConfig(std::string path);
  void LoadConfig();
  void Init();

  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<double>& Weights() const { return weights_; }
  // One entry per configured name, in order.
  const std::vector<Bone>& Bones() const { return bones_; }

  static std::span<const BoundField<HeadBones>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnStart() override {}
  std::shared_ptr<face::tolmi::TrackingComponent> LiveTracker() const;
  // The bones that move this frame, found and weighted: visit(index, bone, weight).
  template <class Visit>
  void ForEachWeightedBone(Visit visit) {
    for (std::size_t b = 0; b < bones_.size() && b < weights_.size(); ++b)
      if (bones_[b].transform && !bones_[b].transform->isReleased()) visit(b, bones_[b], weights_[b]);
  }

  std::vector<Bone> bones_;

 private:
  std::string headConfig_;
  std::vector<std::string> names_;
  std::vector<double> weights_;
};

class HeadBehavior : public core::DescribedBehavior<HeadBehavior, HeadBones> {
 protected:
  void _OnUpdate(double frameTime) override;
};

class HeadBlendBehavior : public BoundBehavior<HeadBlendBehavior, HeadBones> {
 public:
  double Track_Ani_Rate = 0.0;

  // Each weighted bone's target for the tracker's rotation r: initial x Slerp(identity, r, weight).
  void _CalTrackingRot(const maths::Quaternion& r);
  // Each weighted bone's blend: Slerp(target, current local rotation, Track_Ani_Rate).
  void _SlerpWithBone();

  static std::span<const BoundField<HeadBlendBehavior>> BoundFields();

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  std::vector<maths::Quaternion> targets_, blends_;  // per bone, kept across frames
};

// Describes the script classes of the three in the runtime's class table (when its library installs).
void DescribeHeadRotationClasses(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tracking
