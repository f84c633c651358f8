/*
 * Builds the script class for the tracking behaviour and runs its step for a frame. The step
 * passes camera data to the tracker first and face data second, so the tracker has the current
 * resolution and projection before the landmarks arrive. Script writes to the stored reference go
 * through SetTracking, while the bound field table names the pointer member itself.
 */
#include "behaviors/tracking/tracking_behavior.h"

#include "behaviors/members.h"
#include "behaviors/tracking/face_data.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using T = TrackingBehavior;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "TrackingBehavior");
  CameraRecognitionMembers<T>(classes, cls);
  // The setter converts the script value to a component handle and hands it to SetTracking, so a
  // script assignment is logged just like a direct call.
  ReferenceMember(cls, "tracking", NativeTypeNamed(classes, "TrackingComponent"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetTracking(v.asHandleOf<face::tolmi::TrackingComponent>());
                  }));
  value::ClassBuilder<T>(classes, cls)
      .Method("GetCamera", [](const T& self) { return Handle(self.GetCamera()); })
      .Method("GetRecongnition", [](const T& self) { return Handle(self.GetRecongnition()); })
      .Method("GetTracking", [](const T& self) { return Handle(self.GetTracking()); })
      .Method("SetCamera", &T::SetCamera)
      .Method("SetRecongnition", &T::SetRecongnition)
      .Method("SetTracking", &T::SetTracking)
      .Method("GetResolution", [](const T& self) { return self.GetResolution(); })
      .Method("_Play", [](T&) {});
  return cls;
}

}  // namespace

void DescribeTrackingBehaviorClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<TrackingBehavior>(&MakeClass);
}

void TrackingBehavior::SetTracking(std::shared_ptr<face::tolmi::TrackingComponent> tracking) {
  tracking_ = std::move(tracking);
  core::LOG("[Bilinear]: SET TRACKING");
}

std::span<const BoundField<T>> TrackingBehavior::BoundFields() {
  // Static storage is needed because the returned span only points at the array; a local array
  // would be gone once the function returns.
  static constexpr BoundField<T> kFields[] = {bound::Field<&T::tracking_>("tracking")};
  return kFields;
}

std::optional<maths::vector2> TrackingBehavior::GetResolution() const {
  auto camera = GetCamera();
  if (!camera) return std::nullopt;
  return camera->GetCameraResolution();
}

std::optional<FaceData> TrackingBehavior::GetFaceData() const {
  FaceData data;
  // The temporary shared pointer lives until the call ends, so the raw pointer stays usable during
  // the read. On failure the local data is dropped and the caller gets nothing.
  if (!ReadFirstFace(GetRecongnition().get(), data)) return std::nullopt;
  return data;
}

void TrackingBehavior::_OnUpdate(double /*timespan*/) {
  auto tracker = GetTracking();
  auto camera = GetCamera();
  if (!tracker || !camera) return;
  const maths::vector2 resolution = camera->GetCameraResolution();
  // The casts cut off any fraction, so a width of 719.9 is passed as 719. This call comes before
  // the face is read, so a frame without a face still updates the camera data.
  tracker->SetCameraData(static_cast<int>(resolution.x), static_cast<int>(resolution.y), camera->GetProject(),
                         static_cast<std::int64_t>(camera->GetProjectionType()));
  const std::optional<FaceData> data = GetFaceData();
  if (!data) {
    core::ERROR("[Bilinear]: fail to get face data.");
    return;
  }
  tracker->SetFaceData(data->useAdv, data->euler, data->landmarks, data->visibility, data->leftEye,
                       data->rightEye, data->tongue);
}

}  // namespace glimmora::behaviors::tracking
