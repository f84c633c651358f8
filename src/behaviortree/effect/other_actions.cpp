#include "behaviortree/effect/other_actions.h"

#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/resources.h"
#include "behaviortree/effect/target_scope.h"
#include "core/logging.h"

namespace glimmora::behaviortree::effect {

namespace {

// Writes the new multiplier and the scaled "timespan".
Status ScaleTime(Tick& tick, double (*step)(double multiplier, double change), double speed) {
  if (!tick.blackboard) return Status::SUCCESS;
  const double timespan = tick.blackboard->get(keys::kTimespan).asNumber().value_or(0.0);
  const double before = tick.blackboard->get(keys::kTimeMultiplier).asNumber().value_or(1.0);
  const double multiplier = step(before, speed * timespan);
  tick.blackboard->set(keys::kTimespan, value::Value::number(timespan * multiplier));
  tick.blackboard->set(keys::kTimeMultiplier, value::Value::number(multiplier));
  return Status::SUCCESS;
}

}  // namespace

SoundPlay::SoundPlay(const NodeArgs& args) : Action(args) {
  name = "SoundPlay";
}
Status SoundPlay::tick(Tick& tick) {
  if (auto sound = Lent<EffectSound>(tick, keys::kSoundScope))
    sound->PlaySound(SwitchProperty(properties, "loop") ? 0 : 1);
  return Status::SUCCESS;
}

SoundStop::SoundStop(const NodeArgs& args) : Action(args) {
  name = "SoundStop";
}
Status SoundStop::tick(Tick& tick) {
  if (auto sound = Lent<EffectSound>(tick, keys::kSoundScope)) sound->StopSound();
  return Status::SUCCESS;
}

SoundUpdate::SoundUpdate(const NodeArgs& args) : Action(args) {
  name = "SoundUpdate";
}
Status SoundUpdate::tick(Tick& tick) {
  auto sound = Lent<EffectSound>(tick, keys::kSoundScope);
  return sound && sound->isPlaying() ? Status::RUNNING : Status::SUCCESS;
}

TargetSetStage::TargetSetStage(const NodeArgs& args) : Action(args) {
  name = "TargetSetStage";
}
Status TargetSetStage::tick(Tick& tick) {
  if (auto target = ServedTarget(tick))
    target->SetStage(properties ? properties->rawget("stage") : value::Value());
  return Status::SUCCESS;
}

SystemLoger::SystemLoger(const NodeArgs& args) : Action(args) {
  name = "SystemLoger";
}
Status SystemLoger::tick(Tick& /*tick*/) {
  core::LOG(properties ? properties->rawget("content") : value::Value());
  return Status::SUCCESS;
}

TimeSlowdown::TimeSlowdown(const NodeArgs& args) : Action(args), speed_(NumberOr(properties, "speed", 0.0)) {
  name = "TimeSlowdown";
}
Status TimeSlowdown::tick(Tick& tick) {
  return ScaleTime(
      tick, [](double m, double change) { return m - change > 0.0 ? m - change : 0.0; }, speed_);
}

TimeRecover::TimeRecover(const NodeArgs& args) : Action(args), speed_(NumberOr(properties, "speed", 0.0)) {
  name = "TimeRecover";
}
Status TimeRecover::tick(Tick& tick) {
  return ScaleTime(
      tick, [](double m, double change) { return m + change < 1.0 ? m + change : 1.0; }, speed_);
}

}  // namespace glimmora::behaviortree::effect
