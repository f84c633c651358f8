#pragma once
// FaceImageBehavior: pins a picture to a point of the user's face in 3D. Every frame it feeds the
// face of the node's recognition component into the face tracker (BilinearTracking), places its own
// node at the tracked head pose and moves the node's child named "image" to the world position of one
// vertex of the tracked face mesh: the mouth (683), the left eye (315), the right eye (1000) or the
// forehead (407), counted from 1.
//
// Set-up: the node has a transform and a recognition component with face results; a child "image"
// with a render and a transform component; the node's scene has a main camera.
//
// The frame step (_OnUpdate): Init until the tracker is ready; the face data of face `headIndex`
// (none: logged, and the tracker is reset before the next tracking); the camera's projection
// (refused or none: the tracker's default); Track; Positioning; UpdateMesh with the tracked vertices.
#include <memory>
#include <optional>
#include <vector>

#include "core/behavior/native_start_behavior.h"
#include "detection/face_mesh/bilinear_tracking.h"
#include "engine/components/tracker_face_data.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::scenefx {

// The tracker's files, passed on as they are named.
inline constexpr const char* kBilinearModelFile = "karv_low_cereal.bin";
inline constexpr const char* kBilinearConfigFile = "bilinear_config.json";
inline constexpr const char* kBilinearGlobalFile = "bilinear_global.json";
inline constexpr const char* kBilinearRigidPriorFile = "AdaptiveRigidPriorPersp.json";

// What GetFaceData builds for the tracker each frame.
using FaceData = engine::components::FaceData;

// The behaviour file scene bundles name the behaviour by.
inline constexpr const char* kFaceImageBehaviorPath = "comm:script/tamrixengine/faceimagebehavior.lua";

class FaceImageBehavior : public core::NativeStartBehavior {
 public:
  // Registered as "FaceImageBehavior" (base OrvelBehavior) with the members "headindex" and "point".
  static const value::ClassPtr& Class(const value::ClassTable& classes);
  // A behaviour of the node: the main camera of the node's scene, the initial values.
  static std::shared_ptr<FaceImageBehavior> Make(const value::ClassTable& classes,
                                                 const tamrixcore::NodePtr& node);
  // The main camera of the node's scene, when the behaviour has no camera yet. A behaviour made from
  // its file (a scene bundle's script component) gets its node after it is constructed, so it takes
  // the camera at its first frame step.
  void TakeMainCamera();

  std::int64_t GetHeadIndex() const { return headIndex_; }
  void SetHeadIndex(std::int64_t index) { headIndex_ = index; }
  std::int64_t GetCombo() const { return point_; }
  void SetCombo(std::int64_t point) { point_ = point; }

  std::shared_ptr<vision::RecognitionComponent> GetRecongnition();
  void SetRecongnition(const std::shared_ptr<vision::RecognitionComponent>& component);
  std::shared_ptr<tamrixcore::TransformComponent> GetAttach();
  void SetAttach(const std::shared_ptr<tamrixcore::TransformComponent>& transform);
  const std::shared_ptr<tamrixcore::CameraComponent>& GetCamera() const { return camera_; }
  void SetCamera(const std::shared_ptr<tamrixcore::CameraComponent>& camera) { camera_ = camera; }
  std::optional<maths::vector2> GetResolution() const;
  std::shared_ptr<tamrixcore::TransformComponent> GetTransform();
  std::shared_ptr<tamrixcore::RenderComponent> GetRender();

  bool Init();
  std::optional<FaceData> GetFaceData();
  bool Positioning();
  void UpdateMesh(const std::vector<float>& vertices);

  tamrixcore::NodePtr GetNode() const;
  const detection::BilinearTracking* Tracker() const { return tracker_.get(); }
  bool NeedsReset() const { return needReset_; }

 protected:
  void _OnUpdate(double timespan) override;

 private:
  void SetProjection();
  value::Value FaceEntry(std::int64_t kind) const;

  std::int64_t point_ = 683;
  std::int64_t headIndex_ = 1;
  bool needReset_ = false;
  bool isInited_ = false;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  std::shared_ptr<tamrixcore::TransformComponent> attach_;
  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  std::shared_ptr<tamrixcore::RenderComponent> render_;
  std::unique_ptr<detection::BilinearTracking> tracker_;
};

// Describes the script class of FaceImageBehavior in the runtime's class table (when its library installs).
void DescribeFaceImageBehaviorClass(value::ClassTable& classes);

// Registers the behaviour file (kFaceImageBehaviorPath): a script component stored with it makes the
// behaviour when its scene bundle is read.
void RegisterFaceImageBehaviorFile(value::ClassTable& classes);

}  // namespace glimmora::scenefx
