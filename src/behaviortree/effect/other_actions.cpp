/*
 * Plays and stops the lent sound, sets the served person's stage, writes to the log and bends the
 * time span. The time actions change the board entries in place, so their position in the tree
 * matters: nodes ticked after one see the scaled span, nodes ticked before it see the old one.
 */
#include "behaviortree/effect/other_actions.h"

#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/resources.h"
#include "behaviortree/effect/target_scope.h"
#include "core/logging.h"

namespace glimmora::behaviortree::effect {

SoundPlay::SoundPlay(const NodeArgs& args) : LentAction(args, keys::kSoundScope) {
  name = "SoundPlay";
}
Status SoundPlay::tick(Tick& tick) {
  // The argument is a play count, in which 0 stands for endless.
  if (auto sound = LentOf<EffectSound>(tick)) sound->PlaySound(SwitchProperty(properties, "loop") ? 0 : 1);
  return Status::SUCCESS;
}

SoundStop::SoundStop(const NodeArgs& args) : LentAction(args, keys::kSoundScope) {
  name = "SoundStop";
}
Status SoundStop::tick(Tick& tick) {
  if (auto sound = LentOf<EffectSound>(tick)) sound->StopSound();
  return Status::SUCCESS;
}

SoundUpdate::SoundUpdate(const NodeArgs& args) : LentAction(args, keys::kSoundScope) {
  name = "SoundUpdate";
}
Status SoundUpdate::tick(Tick& tick) {
  auto sound = LentOf<EffectSound>(tick);
  // With no sound lent the answer is SUCCESS, so a parent waiting for the end is not held up.
  return sound && sound->isPlaying() ? Status::RUNNING : Status::SUCCESS;
}

TargetSetStage::TargetSetStage(const NodeArgs& args) : LentAction(args, keys::kTargetScope) {
  name = "TargetSetStage";
}
Status TargetSetStage::tick(Tick& tick) {
  if (auto target = ServedTarget(tick, lent_))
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

TimeAction::TimeAction(const NodeArgs& args, const char* className)
    : Action(args), speed_(NumberOr(properties, "speed", 0.0)) {
  name = className;
}

// Writes the new multiplier and the scaled "timespan".
Status TimeAction::tick(Tick& tick) {
  if (!tick.blackboard) return Status::SUCCESS;
  value::Value& timespan = timespan_.On(tick);
  value::Value& multiplier = multiplier_.On(tick);
  const double span = NumberIn(timespan, 0.0);
  // With speed 2, a span of 0.1 and a multiplier of 1, TimeSlowdown gives 1 - 0.2 = 0.8 and the
  // span becomes 0.08. A second time action in the same tick starts from those results.
  const double after = Step(NumberIn(multiplier, 1.0), speed_ * span);
  StoreNumber(timespan, span * after);
  StoreNumber(multiplier, after);
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree::effect
