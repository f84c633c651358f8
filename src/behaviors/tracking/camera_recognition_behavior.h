#pragma once
// CameraRecognitionBehavior: what the face tracking behaviours (the tracking behaviour and the face
// mesh behaviour) are handed alike: the scene's camera component and its recognition component,
// stored as the members `camera` and `recognition`, set through SetCamera and SetRecongnition (each
// logged) and answered only while they are not released.
#include <memory>
#include <span>
#include <string_view>

#include "behaviors/bound_fields.h"
#include "behaviors/members.h"
#include "core/behavior/native_start_behavior.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::behaviors::tracking {

// A component as a script value (absent for none).
template <class C>
value::Value Handle(const std::shared_ptr<C>& c) {
  return c ? value::Value(c) : value::Value();
}

class CameraRecognitionBehavior : public BoundByName<CameraRecognitionBehavior, core::NativeStartBehavior> {
 public:
  std::shared_ptr<tamrixcore::CameraComponent> GetCamera() const { return Live(camera_); }
  std::shared_ptr<vision::RecognitionComponent> GetRecongnition() const { return Live(recognition_); }
  void SetCamera(std::shared_ptr<tamrixcore::CameraComponent> camera);
  void SetRecongnition(std::shared_ptr<vision::RecognitionComponent> recognition);

  static std::span<const BoundField<CameraRecognitionBehavior>> BoundFields();

 protected:
  template <class C>
  static std::shared_ptr<C> Live(const std::shared_ptr<C>& c) {
    return c && !c->isReleased() ? c : nullptr;
  }
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  std::shared_ptr<vision::RecognitionComponent> recognition_;
};

// The inspector's `camera` and `recognition` references, set through T's SetCamera and
// SetRecongnition.
template <class T>
void CameraRecognitionMembers(const value::ClassTable& classes, const value::ClassPtr& cls) {
  ReferenceMember(cls, "camera", NativeTypeNamed(classes, "CameraComponent"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetCamera(v.asHandleOf<tamrixcore::CameraComponent>());
                  }));
  ReferenceMember(cls, "recognition", NativeTypeNamed(classes, "RecognitionComponent"),
                  Setter<T>([](T& self, const value::Value& v) {
                    self.SetRecongnition(v.asHandleOf<vision::RecognitionComponent>());
                  }));
}

}  // namespace glimmora::behaviors::tracking
