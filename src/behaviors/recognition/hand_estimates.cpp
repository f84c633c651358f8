/*
 * Moves the behaviour's node to a chosen hand gesture of a chosen person. Registration describes
 * the class, whose member names are the ones BoundFields ties to the C++ fields. _OnAwake finds
 * the transform that _OnUpdate moves; each update then clears the properties, asks the classifier
 * for the person's results and turns matching boxes into positions with the helpers of
 * camera_pixels.h.
 */
#include "behaviors/recognition/hand_estimates.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::recognition {
namespace {

using T = HandEstimates;

// Key and value are the same text, so the stored action can be compared directly with a result's
// ActionName.
value::Value GestureChoices() {
  value::TablePtr list = value::Table::Make();
  for (std::string_view name : kGestureNames) {
    value::TablePtr entry = value::Table::Make();
    entry->rawset("key", value::Value(name));
    entry->rawset("value", value::Value(name));
    list->push(value::Value(entry));
  }
  return value::Value(list);
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "HandEstimates");
  ReferenceMember(cls, "camera", NativeTypeNamed(classes, "CameraComponent"));
  ReferenceMember(cls, "classify", NativeTypeNamed(classes, "ClassifyComponent"));
  ComboMember(cls, "trackid",
              value::Value(ChoiceList({{"1", value::Int(1)}, {"2", value::Int(2)}, {"3", value::Int(3)}})));
  ComboMember(cls, "action", GestureChoices());
  core::DefBooleanPropertyOperations(*cls);
  value::ClassBuilder<T>(classes, cls)
      .Method("GetTrackid", &T::GetTrackid)
      .Method("SetTrackid", &T::SetTrackid);
  return cls;
}

}  // namespace

void RegisterHandEstimates(value::ClassTable& classes) {
  classes.DescribeScriptClass<HandEstimates>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<HandEstimates>(kHandEstimatesPath, classes);
}

std::span<const BoundField<T>> HandEstimates::BoundFields() {
  static constexpr BoundField<T> kFields[] = {bound::Field<&T::camera_>("camera"),
                                              bound::Field<&T::classify_>("classify"),
                                              {"trackid", bound::Read<&T::trackid_>,
                                               [](T& self, const value::Value& v) {
                                                 // A value that is not an integer leaves the current
                                                 // id in place.
                                                 if (const auto id = v.asInteger()) self.trackid_ = *id;
                                               }},
                                              bound::Field<&T::action_>("action")};
  return kFields;
}

void HandEstimates::_OnAwake() {
  const auto node = LiveAs<tamrixcore::Node>(rawget("Node"));
  // _OnUpdate does not look again: while transform_ is null it returns early, so the node is not
  // placed and "face" stays off.
  if (!transform_ && node)
    transform_ = node->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
  if (!transform_) core::LOG("WE HAVE NO TRANSFORM COMPOENENT!");
}

void HandEstimates::_OnUpdate(double /*frameTime*/) {
  // Runs before the early returns, so a gesture seen in the last update does not stay on once the
  // classifier, the camera or the person is gone.
  properties_.AllOff();
  if (!IsLive(classify_) || !IsLive(camera_) || !IsLive(transform_)) return;
  if (!classify_->GetResultById(trackid_, results_)) return;
  const std::string* action = action_.asString();
  if (!action) return;
  const maths::vector2 resolution = camera_->GetCameraResolution();
  const maths::vector2 scale = CameraPixelScale(*classify_, resolution);
  for (const vision::ClassifyResult& result : results_) {
    if (result.ActionName != *action) continue;
    // Set before the placement, so a box without size still counts as seen.
    properties_.SetOn("face");
    // x and width take scale.x, y and height take scale.y: at a scale of (2, 2), the box (100,
    // 200, 50, 80) becomes (200, 400, 100, 160).
    const std::array<double, 4> box = {result.Rect[0] * scale.x, result.Rect[1] * scale.y,
                                       result.Rect[2] * scale.x, result.Rect[3] * scale.y};
    if (auto position = GesturePosition(*camera_, resolution, box)) transform_->SetLocalPosition(*position);
  }
}

}  // namespace glimmora::behaviors::recognition
