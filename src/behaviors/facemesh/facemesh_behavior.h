#pragma once
// FacemeshBehavior: a 3D face mesh that follows the user's head and expression. Every frame it takes
// the first face of a recognition component, fits the face tracker (BilinearTracking) to it, places
// its node at the tracked head pose relative to a camera and writes the tracked vertex positions into
// the node's mesh, whose vertex count and order are the tracker's face mesh (1040 vertices,
// detection/face_mesh/face_mesh.h; tools/authoring/facemesh_package.py writes such a mesh). It hides
// the node whenever a step fails.
//
// Registered as "FacemeshBehavior" (base OrvelBehavior) behind "scrs:behavior/facemesh_behavior", with
// two reference members in stored order: camera (CameraComponent; SetCamera logs "[Bilinear]: SET
// CAMERA") and recognition (RecognitionComponent; SetRecongnition logs "[Bilinear]: SET REC"). A
// bundle restore assigns the fields directly and logs nothing.
//
// The frame step (_OnUpdate): Init until it succeeds (nothing without a camera); the face data (none:
// "[Bilinear]: fail to get face data.", a reset before the next tracking, hidden); no camera: hidden;
// the pending Reset; the camera's projection to SetProjMat (refused: "[Bilinear]: Use default
// projection matrix of Bilinear Model."); Track (false: hidden, "[Bilinear]: fail to track.");
// Positioning (false: hidden, "[Bilinear]: fail to set mesh location."); the tracked vertices into
// the mesh, shown. Every message repeats each frame its condition lasts.
//
// Landmarks are pixels of the camera's resolution: a recognition component that reports the size of
// the frame it detected in (a camera frame larger than the view) has its points scaled to it.
#include <memory>
#include <optional>
#include <vector>

#include "behaviors/tracking/camera_recognition_behavior.h"
#include "behaviors/tracking/face_data.h"
#include "core/behavior/described_behavior.h"
#include "detection/face_mesh/bilinear_tracking.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/recognition_component.h"
#include "value/class_table_fwd.h"

namespace glimmora::behaviors::facemesh {

inline constexpr const char* kFacemeshBehaviorPath = "scrs:behavior/facemesh_behavior";

// The tracker's files, handed over as they are named.
inline constexpr const char* kFacemeshConfigFile = "bilinear_config.json";
inline constexpr const char* kFacemeshModelFile = "low_cereal.bin";
inline constexpr const char* kFacemeshGlobalFile = "bilinear_global.json";

using FaceData = tracking::FaceData;

class FacemeshBehavior
    : public core::DescribedBehavior<FacemeshBehavior, tracking::CameraRecognitionBehavior> {
 public:
  // Makes a tracker and initialises it for the camera's resolution; false (nothing logged) without a
  // camera, false with "[Bilinear]: fail to init bilinear tracking." when the tracker refuses.
  bool Init();
  bool isInited() const { return initialised_; }
  // This frame's first face, or nothing ("[Bilinear]: NO REC", "[Bilinear]: NO RESULT").
  std::optional<FaceData> GetFaceData();
  // The node at the tracked pose: local position the translation plus the camera's position, local
  // rotation the tracked one; false without a pose.
  bool Positioning();
  // The tracked vertices (x, y, z a vertex, in the mesh's order) times the tracker's scale into the
  // mesh's positions from vertex 1, one refresh range for them all; "fail to get vtxstream" without
  // a vertex stream.
  void UpdateMesh(const std::vector<float>& vertices);
  // The index buffer replaced by `indices` (16-bit) and vertex k's texture coordinate by (1 - u,
  // 1 - v) of the k-th pair of `uvs`; "fail to get vtxstream" without a vertex stream.
  void InitMesh(const std::vector<std::uint32_t>& indices, const std::vector<float>& uvs);
  void SetShow(bool show);
  std::optional<maths::vector2> GetResolution() const;
  std::shared_ptr<tamrixcore::TransformComponent> GetTransform();
  std::shared_ptr<tamrixcore::RenderComponent> GetRender();
  // The tracker once an initialisation was tried with a camera.
  const detection::BilinearTracking* Tracker() const { return tracker_.get(); }

 protected:
  void _OnUpdate(double timespan) override;

 private:
  tamrixcore::NodePtr Host() const;
  // This frame's face into face_; false without one.
  bool ReadFace();
  void TakeProjection(const tamrixcore::CameraComponent& camera);

  std::unique_ptr<detection::BilinearTracking> tracker_;
  bool initialised_ = false;
  bool resetPending_ = false;
  std::optional<bool> shown_;
  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
  FaceData face_;  // rebuilt each frame in place
};

// Describes the script class in the runtime's class table, and registers its behaviour file.
void RegisterFacemeshBehavior(value::ClassTable& classes);

}  // namespace glimmora::behaviors::facemesh
