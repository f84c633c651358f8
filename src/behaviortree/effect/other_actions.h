#pragma once
// The sound actions (on the player under "soundscope"), the time actions (on "timespan" and
// "timemultiper"), the stage action and the log action.
#include "behaviortree/base_node.h"
#include "behaviortree/effect/model_actions.h"

namespace glimmora::behaviortree::effect {

// Plays endlessly when `loop` is "true", once otherwise.
GLIMMORA_EFFECT_ACTION(SoundPlay);
GLIMMORA_EFFECT_ACTION(SoundStop);
// RUNNING while the sound plays, SUCCESS otherwise.
GLIMMORA_EFFECT_ACTION(SoundUpdate);
// Sets the served person's stage to `stage` (absent clears it).
GLIMMORA_EFFECT_ACTION(TargetSetStage);

// Logs `content` as information.
class SystemLoger : public Action {
 public:
  explicit SystemLoger(const NodeArgs& args = {});
  Status tick(Tick& tick) override;
};

// Lowers (TimeSlowdown, down to 0) or raises (TimeRecover, up to 1) the time multiplier by
// `speed` times "timespan", then scales "timespan" by it for the nodes after it.
class TimeAction : public Action {
 public:
  Status tick(Tick& tick) override;

 protected:
  TimeAction(const NodeArgs& args, const char* className);
  virtual double Step(double multiplier, double change) const = 0;

 private:
  double speed_;
  BoardKey timespan_{keys::kTimespan};
  BoardKey multiplier_{keys::kTimeMultiplier};
};

class TimeSlowdown : public TimeAction {
 public:
  explicit TimeSlowdown(const NodeArgs& args = {}) : TimeAction(args, "TimeSlowdown") {}

 protected:
  double Step(double m, double change) const override { return m - change > 0.0 ? m - change : 0.0; }
};

class TimeRecover : public TimeAction {
 public:
  explicit TimeRecover(const NodeArgs& args = {}) : TimeAction(args, "TimeRecover") {}

 protected:
  double Step(double m, double change) const override { return m + change < 1.0 ? m + change : 1.0; }
};

}  // namespace glimmora::behaviortree::effect
