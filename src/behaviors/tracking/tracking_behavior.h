#pragma once
// TrackingBehavior: feeds the face library's tracker component (TrackingComponent, CT_TRACK) of an
// avatar scene once a frame with the first face of a recognition component, and with the camera's
// resolution and projection. The blendshape, eye, head and mesh-switch behaviours read that tracker.
//
// Registered as "TrackingBehavior" (base OrvelBehavior) behind the behaviour file
// "scrs:behavior/tracking_behavior", with three reference members in stored order: camera
// (CameraComponent), recognition (RecognitionComponent), tracking (TrackingComponent). The setters log
// "[Bilinear]: SET CAMERA", "[Bilinear]: SET REC", "[Bilinear]: SET TRACKING"; a bundle restore
// assigns the fields directly and logs nothing.
//
// Each frame (_OnUpdate): nothing without a tracker or a camera; SetCameraData (the resolution's x and
// y, the camera's projection and projection type) when both matrix and resolution exist; then the face
// data (GetFaceData) go to SetFaceData, or the error "[Bilinear]: fail to get face data." is logged
// after the information line of its cause ("[Bilinear]: NO REC", "[Bilinear]: NO RESULT"; none when
// only the first person is missing).
//
// The face data of the first person of each result kind (positions from 0): landmarks 0..211 from
// cvFace, 212..479 from cvAdvancedLandmark when its number 212 is 0 or more (the advanced flag), else
// -1; pitch, yaw, roll from cvFace 216, 218, 220; visibilities from cvFace 222, 224, ... 432; the
// pupils from cvIrisDetection 38, 39 (left) and 78, 79 (right), each face landmark 104 (105) when
// missing or exactly (0, 0); the tongue from cvTongueDetection 0, else 0.
#include <memory>
#include <optional>
#include <span>

#include "behaviors/bound_fields.h"
#include "behaviors/tracking/camera_recognition_behavior.h"
#include "core/behavior/described_behavior.h"
#include "engine/components/tracker_face_data.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/vision/recognition_component.h"
#include "value/class_table_fwd.h"

namespace glimmora::behaviors::tracking {

inline constexpr const char* kTrackingBehaviorPath = "scrs:behavior/tracking_behavior";

using FaceData = engine::components::FaceData;

class TrackingBehavior : public BoundBehavior<TrackingBehavior, CameraRecognitionBehavior> {
 public:
  std::shared_ptr<face::tolmi::TrackingComponent> GetTracking() const { return Live(tracking_); }
  void SetTracking(std::shared_ptr<face::tolmi::TrackingComponent> tracking);

  // The camera's resolution, or nothing without a camera.
  std::optional<maths::vector2> GetResolution() const;
  std::optional<FaceData> GetFaceData() const;

  static std::span<const BoundField<TrackingBehavior>> BoundFields();

 protected:
  void _OnUpdate(double timespan) override;

 private:
  std::shared_ptr<face::tolmi::TrackingComponent> tracking_;
};

// Describes the script class of TrackingBehavior in the runtime's class table (when its library installs).
void DescribeTrackingBehaviorClass(value::ClassTable& classes);

}  // namespace glimmora::behaviors::tracking
