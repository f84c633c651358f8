/*
 * Describes the behaviour's script class and slides one transform back and forth along x. The
 * class methods and the bound-field table use the same getters and setters for the two component
 * references, so both routes reach the same members. Between frames the update carries over its
 * heading, while the position is read back from the transform each time.
 */
#include "behaviors/tressel3/fluid_particle_control.h"

#include "behaviors/members.h"
#include "behaviors/recognition/camera_pixels.h"
#include "core/behavior/behavior_loader.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using T = FluidParticleControl;

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineBehavior<T>(classes, "FluidParticleControl");
  ReferenceMember(cls, "trans", NativeTypeNamed(classes, "TransformComponent"));
  ReferenceMember(cls, "fluid", NativeTypeNamed(classes, "FluidComponent"));
  FloatMember(cls, "rotSpeed", -0.2, 0.2);
  value::ClassBuilder<T>(classes, cls)
      .Method("GetTrans", [](const T& self) { return self.GetTrans(); })
      .Method("SetTrans", [](T& self, const value::Value& v) { self.SetTrans(v); })
      .Method("GetFluid", [](const T& self) { return self.GetFluid(); })
      .Method("SetFluid", [](T& self, const value::Value& v) { self.SetFluid(v); })
      .Method("GetRotSpeed", &T::GetRotSpeed)
      .Method("SetRotSpeed", &T::SetRotSpeed);
  return cls;
}

}  // namespace

void RegisterFluidParticleControl(value::ClassTable& classes) {
  // The lambda holds the table by reference, so the table must still exist whenever the lambda
  // runs.
  classes.DescribeScriptClass<FluidParticleControl>([&classes] { return MakeClass(classes); });
  core::RegisterBehaviorClassFile<FluidParticleControl>(kFluidParticleControlPath, classes);
}

value::Value FluidParticleControl::GetTrans() const {
  return trans_ ? value::Value(trans_) : value::Value();
}

void FluidParticleControl::SetTrans(const value::Value& transform) {
  trans_ = transform.asHandleOf<tamrixcore::TransformComponent>();
}

value::Value FluidParticleControl::GetFluid() const {
  return fluid_ ? value::Value(fluid_) : value::Value();
}

void FluidParticleControl::SetFluid(const value::Value& fluid) {
  fluid_ = fluid.asHandleOf<tamrixcore::FluidComponent>();
}

std::span<const BoundField<T>> FluidParticleControl::BoundFields() {
  // Static storage keeps the returned span valid after the call.
  static constexpr BoundField<T> kFields[] = {
      {"trans", [](const T& self) { return self.GetTrans(); },
       [](T& self, const value::Value& v) { self.SetTrans(v); }},
      {"fluid", [](const T& self) { return self.GetFluid(); },
       [](T& self, const value::Value& v) { self.SetFluid(v); }},
      {"rotSpeed", bound::Read<&T::rotSpeed_>,
       [](T& self, const value::Value& v) { self.rotSpeed_ = NumberOr(v, self.rotSpeed_); }}};
  return kFields;
}

void FluidParticleControl::_OnUpdate(double /*frameTime*/) {
  // Leaving before direction_ is touched keeps the heading for when the transform is live again.
  if (!recognition::IsLive(trans_)) return;
  maths::vector3 position = trans_->GetLocalPosition();
  position.x += static_cast<float>(direction_ * 0.01);
  // The test follows the step, so the position past the limit is still written and the next frame
  // heads back: from -0.445 going down, x becomes -0.455, the sign flips, and the next step gives
  // -0.445.
  if (position.x > 0.45f || position.x < -0.45f) direction_ = -direction_;
  trans_->SetLocalPosition(position);
}

}  // namespace glimmora::behaviors::tressel3
