/*
 * Drives a target node from what two detectors report about one person: it can show or hide the
 * node by one property and place it by another. Each update prepares the transform and the solver,
 * collects the detector results into properties_, face_ and classes_, and only then lets Show and
 * Place act on them, so the order of the steps matters. A binding to "Face" solves a head pose
 * from five landmarks and three angles, and other bindings use the box of a classified gesture.
 * Changing the target discards the transform, initial rotation and solver that belonged to the old
 * one.
 */
#include "behaviors/recognition/transposture_behavior.h"

#include <cmath>
#include <numbers>

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::behaviors::recognition {
namespace {

using T = TranspostureBehavior;
using tamrixcore::CameraComponent;
using vision::ClassifyComponent;
using vision::RecognitionComponent;

// The person choice: "1", "2", "3" give 1, 2, 3.
value::Value PersonChoices() {
  return value::Value(ChoiceList({{"1", value::Int(1)}, {"2", value::Int(2)}, {"3", value::Int(3)}}));
}

// "None" (no value), then every property name.
value::Value BindingChoices() {
  // The value of "None" is not a string, which is what makes Show and Place return at once when it
  // is chosen.
  value::TablePtr list = ChoiceList({{"None", value::Value()}});
  for (std::string_view name : kPostureNames) {
    value::TablePtr entry = value::Table::Make();
    entry->rawset("key", value::Value(name));
    entry->rawset("value", value::Value(name));
    list->push(value::Value(entry));
  }
  return value::Value(list);
}

value::Value PostureRecords(const T& self) {
  value::TablePtr list = value::Table::Make();
  for (const T::Posture& posture : self.GetPostureEstimates()) {
    value::TablePtr record = value::Table::Make();
    record->rawset("position", value::Value(posture.position));
    record->rawset("rotation", value::Value(posture.rotation));
    list->push(value::Value(record));
  }
  return value::Value(list);
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "TranspostureBehavior");
  // Script writes go through SetTarget, which looks up the transform at once; a released node
  // arrives there as null.
  ReferenceMember(
      cls, "target", NativeTypeNamed(classes, "Node"),
      Setter<T>([](T& self, const value::Value& v) { self.SetTarget(LiveAs<tamrixcore::Node>(v)); }));
  ReferenceMember(cls, "camera", NativeTypeNamed(classes, "CameraComponent"));
  ReferenceMember(cls, "recognition", NativeTypeNamed(classes, "RecognitionComponent"));
  ReferenceMember(cls, "classify", NativeTypeNamed(classes, "ClassifyComponent"));
  ComboMember(cls, "headid", PersonChoices());
  ComboMember(cls, "positionBindingTarget", BindingChoices());
  ComboMember(cls, "activenessBindingTarget", BindingChoices());
  core::DefBooleanPropertyOperations(*cls);
  value::ClassBuilder<T>(classes, cls)
      .Method("GetPostureEstimates", &PostureRecords)
      .Method("GetCamera", &T::GetCamera)
      .Method("SetCamera", &T::SetCamera)
      .Method("GetRecognition", &T::GetRecognition)
      .Method("SetRecognition", &T::SetRecognition)
      .Method("GetHeadid", &T::GetHeadid)
      .Method("SetHeadid", &T::SetHeadid);
  return cls;
}

// Number p (from 1) of a number list, or nothing.
std::optional<double> NumberAt(const value::Value& list, std::int64_t p) {
  const value::Table* table = list.tablePointer();
  return table ? table->at(p).asNumber() : std::nullopt;
}

// The entry of person `id` (from 1) in the results of one type, or nothing.
value::Value PersonEntry(const value::Table& results, std::int64_t type, std::int64_t id) {
  // Results are nested by type, then person, then number: the face of person 2 is entry 2 under
  // cvFace. Anything but a table on the way counts as no entry.
  const value::Table* persons = results.rawget(value::Int(type)).tablePointer();
  if (!persons) return value::Value();
  value::Value entry = persons->at(id);
  return entry.isTable() ? entry : value::Value();
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

}  // namespace

// The order must match kHeadLandmarks, because HeadBinding puts landmark i into screen_[i], which
// the solver sets against point i here.
const pnp::Points3& HeadModelPoints() {
  static const pnp::Points3 points = {{-0.04175, 0.04588, 0.02506},
                                      {-0.01688, 0.0449, 0.03133},
                                      {0.04174, 0.04588, 0.02506},
                                      {0.01688, 0.0449, 0.03133},
                                      {0.0, 0.017, 0.0633}};
  return points;
}

void RegisterTranspostureBehavior(value::ClassTable& classes) {
  classes.DescribeScriptClass<TranspostureBehavior>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<TranspostureBehavior>(kTranspostureBehaviorPath, classes);
}

// Drops everything derived from the target. Without this a new target would be turned from the old
// one's initial rotation. Prepare builds all three again.
void TranspostureBehavior::ForgetTarget() {
  transform_ = nullptr;
  initial_.reset();
  solver_.reset();
}

void TranspostureBehavior::SetTarget(const tamrixcore::NodePtr& node) {
  ForgetTarget();
  target_ = node;
  if (IsLive(target_))
    transform_ = target_->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
}

// Like the getters below, hides a released object as null but leaves the stored pointer as it is.
tamrixcore::NodePtr TranspostureBehavior::GetTarget() const {
  return IsLive(target_) ? target_ : nullptr;
}
std::shared_ptr<CameraComponent> TranspostureBehavior::GetCamera() const {
  return IsLive(camera_) ? camera_ : nullptr;
}
std::shared_ptr<RecognitionComponent> TranspostureBehavior::GetRecognition() const {
  return IsLive(recognition_) ? recognition_ : nullptr;
}
std::shared_ptr<ClassifyComponent> TranspostureBehavior::GetClassify() const {
  return IsLive(classify_) ? classify_ : nullptr;
}

std::span<const BoundField<T>> TranspostureBehavior::BoundFields() {
  static constexpr BoundField<T> kFields[] = {
      {"target", bound::Read<&T::target_>,
       [](T& self, const value::Value& v) {
         // A direct write (the bundle reader's): the transform is looked up at the next update.
         self.ForgetTarget();
         self.target_ = v.asHandleOf<tamrixcore::Node>();
       }},
      bound::Field<&T::camera_>("camera"),
      bound::Field<&T::recognition_>("recognition"),
      bound::Field<&T::classify_>("classify"),
      {"headid", bound::Read<&T::headid_>,
       [](T& self, const value::Value& v) {
         if (const auto id = v.asInteger()) self.headid_ = *id;
       }},
      bound::Field<&T::positionBinding_>("positionBindingTarget"),
      bound::Field<&T::activenessBinding_>("activenessBindingTarget")};
  return kFields;
}

void TranspostureBehavior::_OnUpdate(double /*frameTime*/) {
  // Read once, so that all steps of the update work with one size. Without a camera it is zero,
  // for which CameraPixelScale returns a factor of 1.
  resolution_ = IsLive(camera_) ? camera_->GetCameraResolution() : maths::vector2(0.0f);
  Prepare();
  RefreshIntrinsics();
  properties_.AllOff();
  Recognise();
  Classify();
  Show();
  Place();
}

void TranspostureBehavior::Prepare() {
  if (!IsLive(target_)) return;
  // Covers both a direct write of `target`, which clears the transform, and a transform released
  // since the last update.
  if (!IsLive(transform_))
    transform_ = target_->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
  if (!transform_) return;
  // Taken once, before HeadBinding first writes a rotation. Read anew each time, it would already
  // contain the head's rotation, and the turns would add up.
  if (!initial_) initial_ = transform_->GetWorldRotation();
  if (IsLive(camera_) && !solver_) {
    solver_ = std::make_unique<pnp::TranslationShell>();
    solver_->SetModelPoints(HeadModelPoints());
    // HeadBinding writes this buffer by index, so it needs its full size here.
    screen_.assign(HeadModelPoints().size(), pnp::Point2::Zero());
  }
}

void TranspostureBehavior::RefreshIntrinsics() {
  if (!solver_ || !IsLive(camera_)) return;
  const maths::vector2 size = resolution_;
  const maths::Matrix44 projection = camera_->GetProject();
  const double cx = size.x / 2.0, cy = size.y / 2.0;
  // The projection's diagonal times half the view gives the focal lengths in pixels: for 720 x
  // 1280, 2.0 * 360 and 1.125 * 640 both give 720. A difference of 0.01 or more is logged, but
  // both values are still used.
  const double fx = projection[0][0] * cx, fy = projection[1][1] * cy;
  if (std::fabs(fx - fy) >= 0.01)
    core::LOG("DIFF FOCUS DISTANCE" + value::NumberText(fx) + " " + value::NumberText(fy));
  solver_->SetIntrinsic(fx, fy, cx, cy);
}

void TranspostureBehavior::Recognise() {
  // Cleared before the early returns, so HeadBinding cannot use a face from an earlier update.
  // Whenever face_ is present, facePixels_ is from the same update.
  face_ = value::Value();
  if (!IsLive(recognition_)) return;
  const value::Value results = recognition_->GetResult();
  const value::Table* all = results.tablePointer();
  if (!all) return;
  face_ = PersonEntry(*all, RecognitionComponent::cvFace, headid_);
  if (!face_.isAbsent()) properties_.SetOn("Face");
  const value::Value attributes = PersonEntry(*all, RecognitionComponent::cvFaceAttribution, headid_);
  // 0.5 itself counts as true. Without a number the name stays off, as AllOff left it.
  if (const auto male = NumberAt(attributes, 1)) properties_.Set("Male", *male >= 0.5);
  facePixels_ = CameraPixelScale(*recognition_, resolution_);
}

void TranspostureBehavior::Classify() {
  classes_.clear();
  classified_ = false;
  if (!IsLive(classify_)) return;
  if (!classify_->GetResultById(headid_, classes_)) return;
  // Tells GestureBinding that classes_ holds results of this update.
  classified_ = true;
  // SetOn ignores action names that are not in kPostureNames.
  for (const vision::ClassifyResult& result : classes_) properties_.SetOn(result.ActionName);
  classPixels_ = CameraPixelScale(*classify_, resolution_);
}

void TranspostureBehavior::Show() {
  const std::string* name = activenessBinding_.asString();
  // Without a bound name the target's active state is left alone.
  if (!name || !IsLive(target_)) return;
  const bool on = properties_.IsOn(*name);
  if (on != target_->Active()) target_->SetActive(on);
}

void TranspostureBehavior::Place() {
  const std::string* name = positionBinding_.asString();
  if (!name || !properties_.IsOn(*name)) return;
  // Names other than "Face" need a classifier result of the same name, so a property such as
  // "Male" can be on without moving anything.
  if (*name == "Face")
    HeadBinding();
  else
    GestureBinding(*name);
}

void TranspostureBehavior::HeadBinding() {
  if (!IsLive(camera_) || !solver_ || face_.isAbsent()) return;
  for (std::size_t i = 0; i < kHeadLandmarks.size(); ++i) {
    // Landmark indices count from 0, the numbers in the list from 1, two to a landmark: index 30
    // is pair 31, whose x and y are numbers 61 and 62.
    const std::int64_t pair = kHeadLandmarks[i] + 1;
    const auto x = NumberAt(face_, 2 * pair - 1), y = NumberAt(face_, 2 * pair);
    if (!x || !y) return;
    // Scaled because the solver's intrinsics are in camera pixels.
    screen_[i] = pnp::Point2(*x * facePixels_.x, *y * facePixels_.y);
  }
  // The angles are the first numbers of pairs 109, 110 and 111, at positions 217, 219 and 221, and
  // are in degrees.
  const auto pitch = NumberAt(face_, 2 * 109 - 1), yaw = NumberAt(face_, 2 * 110 - 1),
             roll = NumberAt(face_, 2 * 111 - 1);
  postures_.clear();
  if (!pitch || !yaw || !roll) return;
  if (!solver_->Estimates(Radians(*pitch), Radians(*yaw), Radians(*roll), screen_)) return;
  const pnp::Point3 p = solver_->GetTransform();
  const Eigen::Quaterniond r = solver_->GetRotation();
  Posture posture;
  posture.position =
      maths::vector3(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
  // The quaternion takes w first. It is normalised after the narrowing to float, which can change
  // its length slightly.
  posture.rotation = glm::normalize(maths::Quaternion(static_cast<float>(r.w()), static_cast<float>(r.x()),
                                                      static_cast<float>(r.y()), static_cast<float>(r.z())));
  postures_.push_back(posture);
  // The posture is already stored at this point, even when there is no transform to move.
  if (!IsLive(transform_) || !initial_) return;
  // The inverse of the view matrix places the camera in the world: column 3 is its position, the
  // upper 3 x 3 part its rotation.
  const maths::Matrix44 world = glm::inverse(camera_->GetView());
  const maths::vector3 t(world[3]);
  const maths::Quaternion q = glm::normalize(glm::quat_cast(maths::Matrix33(world)));
  // Takes the head from camera space to the world: with an unrotated camera at (0, 0, 5), a head
  // at (0.1, 0, -1) goes to (0.1, 0, 4).
  transform_->SetLocalPosition(t + maths::Rotated(posture.position, q));
  // The order of the factors matters, since quaternion products do not commute.
  transform_->SetLocalRotation(maths::Product(maths::Product(*initial_, posture.rotation), q));
}

void TranspostureBehavior::GestureBinding(const std::string& name) {
  if (!IsLive(camera_) || !IsLive(transform_) || !classified_) return;
  for (const vision::ClassifyResult& result : classes_) {
    if (result.ActionName != name) continue;
    const std::array<double, 4> box = {result.Rect[0] * classPixels_.x, result.Rect[1] * classPixels_.y,
                                       result.Rect[2] * classPixels_.x, result.Rect[3] * classPixels_.y};
    if (auto position = GesturePosition(*camera_, resolution_, box)) transform_->SetLocalPosition(*position);
    // The first match decides, even when its box yields no position, unlike HandEstimates, which
    // goes through all matches.
    return;
  }
}

}  // namespace glimmora::behaviors::recognition
