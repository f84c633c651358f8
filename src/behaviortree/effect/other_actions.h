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
GLIMMORA_EFFECT_ACTION(SystemLoger);

// Lowers (TimeSlowdown, down to 0) or raises (TimeRecover, up to 1) the time multiplier by
// `speed` times "timespan", then scales "timespan" by it for the nodes after it.
class TimeSlowdown : public Action {
 public:
  explicit TimeSlowdown(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  double speed_;
};

class TimeRecover : public Action {
 public:
  explicit TimeRecover(const NodeArgs& args = {});
  Status tick(Tick& tick) override;

 private:
  double speed_;
};

}  // namespace glimmora::behaviortree::effect
