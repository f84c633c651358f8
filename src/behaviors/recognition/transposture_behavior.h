#pragma once
// TranspostureBehavior: the results of a face recognition component and of an expression and
// gesture classifier for one person (`headid`) as 23 boolean properties (recognition_names.h),
// offered to the sticker state machines; it shows a target node while one of them is on
// (`activenessBindingTarget`) and places it on the head, solved from five landmarks, or at a
// gesture (`positionBindingTarget`).
//
// Stored members, in order: target (node), camera, recognition, classify (references), headid (1,
// 2 or 3), positionBindingTarget and activenessBindingTarget (a property name, or none; "Face").
//
// Each update: the target's transform and initial world rotation (once per target) and the solver
// (once a camera is known); the solver's intrinsics from the camera (cx = W / 2, cy = H / 2, fx = P11
// cx, fy = P22 cy, logged as "DIFF FOCUS DISTANCE<fx> <fy>" when they differ by 0.01 or more); every
// property off; "Face" and "Male" from the recognition; each classified action's name on; the
// target shown or hidden; the target placed. The detectors' pixels are taken into the camera's
// pixel space (camera_pixels.h). A gesture box without size turns its property on and moves nothing.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "behaviors/bound_fields.h"
#include "behaviors/recognition/recognition_names.h"
#include "core/behavior/described_behavior.h"
#include "core/state/boolean_properties.h"
#include "maths/maths.h"
#include "platform/pnp/translation_shell.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::behaviors::recognition {

// The file scene bundles name the behaviour by.
inline constexpr const char* kTranspostureBehaviorPath = "scrs:behavior/transposture_behavior";

// The five model points of the head, in the order of the screen points (landmarks 52, 55, 61, 58 and
// 46): the left eye's outer and inner corners, the right eye's outer and inner corners, the nose.
const pnp::Points3& HeadModelPoints();
// The landmarks (from 0) the five screen points are.
inline constexpr std::array<int, 5> kHeadLandmarks = {52, 55, 61, 58, 46};

// Registered as "TranspostureBehavior" (base OrvelBehavior).
class TranspostureBehavior : public BoundBehavior<TranspostureBehavior>, public core::BooleanProperties {
 public:
  // A solved head: position and rotation in camera space.
  struct Posture {
    maths::vector3 position{0.0f};
    maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  const value::Values& PropertyNames() const override { return properties_.Names(); }
  value::Value PropertyValue(const value::Value& name) const override { return properties_.Get(name); }
  void SetPropertyValue(const value::Value& name, const value::Value& v) override {
    properties_.Set(name, v);
  }
  bool IsOn(std::string_view name) const { return properties_.IsOn(name); }

  // The inspector's setter of `target`: the node stored, its transform looked up, the initial
  // rotation and the solver forgotten.
  void SetTarget(const tamrixcore::NodePtr& node);
  tamrixcore::NodePtr GetTarget() const;
  std::shared_ptr<tamrixcore::CameraComponent> GetCamera() const;
  void SetCamera(const std::shared_ptr<tamrixcore::CameraComponent>& camera) { camera_ = camera; }
  std::shared_ptr<vision::RecognitionComponent> GetRecognition() const;
  void SetRecognition(const std::shared_ptr<vision::RecognitionComponent>& recognition) {
    recognition_ = recognition;
  }
  std::shared_ptr<vision::ClassifyComponent> GetClassify() const;
  void SetClassify(const std::shared_ptr<vision::ClassifyComponent>& classify) { classify_ = classify; }
  std::int64_t GetHeadid() const { return headid_; }
  void SetHeadid(std::int64_t id) { headid_ = id; }
  const value::Value& PositionBindingTarget() const { return positionBinding_; }
  const value::Value& ActivenessBindingTarget() const { return activenessBinding_; }

  // The postures of the last head binding: its one record.
  const std::vector<Posture>& GetPostureEstimates() const { return postures_; }
  // The solver, once made.
  const pnp::TranslationShell* Solver() const { return solver_.get(); }

  static std::span<const BoundField<TranspostureBehavior>> BoundFields();

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  void Prepare();
  void RefreshIntrinsics();
  void Recognise();
  void Classify();
  void Show();
  void Place();
  void HeadBinding();
  void GestureBinding(const std::string& name);
  void ForgetTarget();

  PropertySet properties_{kPostureNames};
  tamrixcore::NodePtr target_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
  std::shared_ptr<vision::ClassifyComponent> classify_;
  std::int64_t headid_ = 1;
  value::Value positionBinding_{"Face"};
  value::Value activenessBinding_{"Face"};

  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  maths::vector2 resolution_{0.0f};  // the camera's, this update
  std::optional<maths::Quaternion> initial_;
  std::unique_ptr<pnp::TranslationShell> solver_;
  pnp::Points2 screen_;
  value::Value face_;                // this frame's face result of the person
  maths::vector2 facePixels_{1.0f};  // its pixels into the camera's
  std::vector<vision::ClassifyResult> classes_;
  maths::vector2 classPixels_{1.0f};
  bool classified_ = false;
  std::vector<Posture> postures_;
};

// Registers the class and its file.
// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterTranspostureBehavior(value::ClassTable& classes);

}  // namespace glimmora::behaviors::recognition
