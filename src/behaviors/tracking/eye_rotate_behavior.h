#pragma once
// EyeRotate: turns an avatar's eye nodes to follow the user's gaze, in the late update (after the
// scene's other updates of the frame). The rotation comes from one of three sources:
//   - receiving: the rotLEye / rotREye pair another avatar put on the message hub (ReceivingId), set
//     as they come on entries 1 and 2 of the eye list;
//   - the platform's eye transforms while the host bridge's GetARKitFlag says so (never in the
//     editor): each 16-number transform turned into a quaternion (EyeTransformRotation), set as the
//     entries' local rotations without their start rotations; identities while the platform has no
//     face;
//   - otherwise the face tracker's gaze: its vertical component offset, scaled and clamped to
//     ±y_threshold (not renormalised), turned into the rotation from straight ahead (0, 0, 1) onto
//     it, smoothed by a one-euro quaternion filter (minimum cut-off 2, speed 0, derivative cut-off 1;
//     made at the first such frame, which passes q unfiltered) and applied on top of each eye's start
//     rotation while the gaze's z is at least angle_threshold. Untracked frames feed the identity, so
//     the eyes glide back to rest.
// RotateAxis 0 rebuilds the rotation with RotateXYZ from its own Euler angles taken as (x, z, y); any
// other value leaves it. When sending, the rotations applied go to the hub (SendingId).
//
// Registered as "EyeRotate" (base OrvelBehavior) behind the behaviour file
// "scrs:behavior/tracking_behavior/eye_rotate_behavior". Stored members in order: Tracking
// (TrackingComponent), NodesConfig (a "json" file path; writing it reads the configuration and looks
// the eyes up again, or leaves the lookup to Awake while there is no host node), RotateAxis (1),
// Sending, Receiving.
//
// The configuration file: {"nodes": [names below the host node; the first found is the left eye],
// "y_offset": 0.0, "y_factor": 1, "y_threshold": 0.268, "angle_threshold": 0.259}; the numbers keep
// these defaults also before any file is read, and a file that cannot be read keeps the previous
// configuration. An eye node deleted since the lookup is passed over.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "core/filters/one_euro_filter.h"
#include "glimmora/host_bridge.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::behaviors::tracking {

inline constexpr const char* kEyeRotatePath = "scrs:behavior/tracking_behavior/eye_rotate_behavior";

struct EyeConfig {
  std::optional<std::vector<std::string>> nodes;
  double y_offset = 0.0, y_factor = 1.0, y_threshold = 0.268, angle_threshold = 0.259;
};

// The platform's eye transform as a rotation: the identity for fewer than 16 numbers, for a trace
// m0 + m5 + m10 below -1 or for w = √(trace + 1) / 2 below 0.0001; otherwise (-x, -y, -z, w) with
// x = (m9 - m6) / 4w, y = (m2 - m8) / 4w, z = (m4 - m1) / 4w.
maths::Quaternion EyeTransformRotation(const std::optional<host::Numbers>& transform);

// RotateAxis 0: the rotation rebuilt from its Euler angles (x, y, z) taken as (x, z, y).
maths::Quaternion SwapSecondAndThirdAngles(const maths::Quaternion& q);

class EyeRotate : public BoundBehavior<EyeRotate> {
 public:
  explicit EyeRotate(runtime::Runtime& runtime);  // the runtime its class is described in

  struct Eye {
    tamrixcore::NodePtr node;
    std::shared_ptr<tamrixcore::TransformComponent> transform;
    maths::Quaternion start;
  };

  std::shared_ptr<face::tolmi::TrackingComponent> Tracking;
  double RotateAxis = 1.0;
  bool Sending = false, Receiving = false;

  const std::string& GetNodesConfig() const { return nodesConfig_; }
  // Stores the path, reads the configuration and looks the eyes up again.
  void SetNodesConfig(std::string path);
  void LoadConfig();
  void GetEyeNodes();

  const EyeConfig& Config() const { return config_; }
  const std::vector<Eye>& Eyes() const { return eyes_; }
  bool HasFilter() const { return filter_.has_value(); }

  static std::span<const BoundField<EyeRotate>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnStart() override;
  void _OnUpdate(double /*frameTime*/) override {}
  void _OnLateUpdate(double /*frameTime*/) override;

 private:
  std::shared_ptr<face::tolmi::TrackingComponent> LiveTracker() const;
  tamrixcore::NodePtr HostNode() const;
  // Entry `entry` (from 0) of the eye list takes the rotation; a missing or deleted entry is passed over.
  void SetEntry(std::size_t entry, const maths::Quaternion& rotation);
  void ApplyReceived();
  void ApplyPlatform();
  void ApplyTracked(const face::tolmi::TrackingComponent& tracker);
  double Now() const;
  maths::Quaternion AxisMode(const maths::Quaternion& q) const;
  void Send(std::optional<maths::Quaternion> left, std::optional<maths::Quaternion> right) const;

  runtime::Runtime& runtime_;  // the one it was made in: its timer, bridge and message hub
  std::string nodesConfig_;
  EyeConfig config_;
  std::vector<Eye> eyes_;
  double startTime_ = 0.0;
  std::optional<core::OneEuroFilterQuat> filter_;
};

// Describes the script class of EyeRotate in the runtime's class table (when its library installs).
void DescribeEyeRotateClass(runtime::Runtime& runtime, value::ClassTable& classes);

}  // namespace glimmora::behaviors::tracking
