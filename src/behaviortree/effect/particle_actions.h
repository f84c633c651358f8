#pragma once
// The actions on the emitters lent under "particlescope", each applied to every emitter in order.
// (LentAction, in model_actions.h, holds the key.)
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/effect/model_actions.h"
#include "detection_defined/effect_inputs.h"
#include "maths/maths.h"

namespace glimmora::behaviortree::effect {

GLIMMORA_EFFECT_ACTION(ParticleShow);
GLIMMORA_EFFECT_ACTION(ParticleHide);
GLIMMORA_EFFECT_ACTION(ParticleReset);

// Advances by "timespan"; RUNNING on every tick.
class ParticleUpdate : public LentAction {
 public:
  explicit ParticleUpdate(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  BoardKey timespan_{keys::kTimespan};
};

// Sets the multiplier of `paramname` back to 1.
class ParticleParamReset : public LentAction {
 public:
  explicit ParticleParamReset(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  std::string param_;
};

// Maps the current volume through the piecewise-linear curve of the "curve" properties ("volume,
// value" texts) onto `paramname`: a component of the global offset (OFFSETX/Y/Z) or scale
// (SCALEX/Y/Z), else an emitter parameter's multiplier. Without curve points it changes nothing, nor
// does it when made without the frame's inputs (a curve alone, for Map).
class ParticleParamMusic : public LentAction {
 public:
  explicit ParticleParamMusic(const NodeArgs& args = {},
                              const detection_defined::EffectInputs* inputs = nullptr);
  Status tick(Tick& tick) override;

  // The curve's value at the volume; points ordered by volume, looked up by bisection.
  std::optional<double> Map(double volume) const;

 private:
  const detection_defined::EffectInputs* inputs_;
  std::string param_;
  std::vector<std::pair<double, double>> points_;
};

// Moves the emitters with the centre and size of the action under "activetarget": the motion since
// the last move, times `Scale`, adds into one offset clamped to [-Range, Range] per axis.
class ParticlePositionManipulate : public LentAction {
 public:
  explicit ParticlePositionManipulate(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  maths::vector3 scale_;
  maths::vector3 range_;
  maths::vector3 offset_{0.0f};
  std::optional<maths::vector3> last_;  // centre x, y and the rectangle's diagonal
  BoardKey active_{keys::kActiveTarget};
};

}  // namespace glimmora::behaviortree::effect
