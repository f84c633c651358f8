#pragma once
// FluidParticleControl ("comm:script/tressel3/fluid_particle_control"): moves the transform `trans`
// along x by 0.01 a frame (not scaled by time), starting towards -x and turning in the frame in which
// x has passed beyond ±0.45. Stored members, in order: trans (a transform), fluid (a fluid
// component), rotSpeed (-0.01, editor range -0.2 to 0.2); fluid and rotSpeed have no effect. A
// missing or released `trans` moves nothing.
#include <memory>
#include <span>

#include "behaviors/bound_fields.h"
#include "core/behavior/described_behavior.h"
#include "platform/tamrixcore/fluid_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::behaviors::tressel3 {

inline constexpr const char* kFluidParticleControlPath = "comm:script/tressel3/fluid_particle_control";

class FluidParticleControl : public BoundBehavior<FluidParticleControl> {
 public:
  value::Value GetTrans() const;
  void SetTrans(const value::Value& transform);
  value::Value GetFluid() const;
  void SetFluid(const value::Value& fluid);
  double GetRotSpeed() const { return rotSpeed_; }
  void SetRotSpeed(double speed) { rotSpeed_ = speed; }

  static std::span<const BoundField<FluidParticleControl>> BoundFields();

 protected:
  void _OnUpdate(double frameTime) override;

 private:
  std::shared_ptr<tamrixcore::TransformComponent> trans_;
  std::shared_ptr<tamrixcore::FluidComponent> fluid_;
  double rotSpeed_ = -0.01;
  double direction_ = -1;
};

// Describes the classes in the runtime's class table (at install) and registers their behaviour files.
void RegisterFluidParticleControl(value::ClassTable& classes);

}  // namespace glimmora::behaviors::tressel3
