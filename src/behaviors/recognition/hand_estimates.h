#pragma once
// HandEstimates: places its own node at one hand gesture (`action`) of one person (`trackid`) and
// offers 20 boolean properties (recognition_names.h), of which it turns on only "face", while the
// gesture is seen; the others turn on only through SetScriptPropValue, until the next update.
//
// Stored members, in order: camera, classify (references), trackid (1, 2 or 3), action (a gesture
// name, "HandOK").
//
// Awake: the transform of its node, once ("WE HAVE NO TRANSFORM COMPOENENT!" without one). Each
// update: every property off; with a classifier, a camera and the transform, every result of the
// person named `action`, in order, turns "face" on and places the node d = 0.3 / s along the pick
// ray through its box's centre (camera_pixels.h), so the last decides; a box without size moves
// nothing.
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "behaviors/recognition/recognition_names.h"
#include "core/behavior/described_behavior.h"
#include "core/state/boolean_properties.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/classify_component.h"

namespace glimmora::behaviors::recognition {

inline constexpr const char* kHandEstimatesPath = "scrs:behavior/hand_estimates";

// Registered as "HandEstimates" (base OrvelBehavior).
class HandEstimates : public BoundBehavior<HandEstimates>, public core::BooleanProperties {
 public:
  const value::Values& PropertyNames() const override { return properties_.Names(); }
  value::Value PropertyValue(const value::Value& name) const override { return properties_.Get(name); }
  void SetPropertyValue(const value::Value& name, const value::Value& v) override {
    properties_.Set(name, v);
  }
  bool IsOn(std::string_view name) const { return properties_.IsOn(name); }

  std::int64_t GetTrackid() const { return trackid_; }
  void SetTrackid(std::int64_t id) { trackid_ = id; }
  const value::Value& Action() const { return action_; }
  const std::shared_ptr<tamrixcore::TransformComponent>& Transform() const { return transform_; }

  static std::span<const BoundField<HandEstimates>> BoundFields();

 protected:
  void _OnAwake() override;
  void _OnUpdate(double frameTime) override;

 private:
  PropertySet properties_{kHandNames};
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  std::shared_ptr<vision::ClassifyComponent> classify_;
  std::int64_t trackid_ = 1;
  value::Value action_{"HandOK"};
  std::shared_ptr<tamrixcore::TransformComponent> transform_;
  std::vector<vision::ClassifyResult> results_;  // this frame's, kept for its capacity
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterHandEstimates(value::ClassTable& classes);

}  // namespace glimmora::behaviors::recognition
