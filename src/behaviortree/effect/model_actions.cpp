/*
 * Drives the model and the physics set that a surrounding scope has lent on the owner's board.
 * Each tick looks the resource up again through LentOf, so the nodes keep no model between ticks
 * and act on whichever is lent at that moment. ModelPlay sets up and starts an animation, and
 * ModelUpdate advances it by the frame's time span and turns its state into the node's answer.
 */
#include "behaviortree/effect/model_actions.h"

#include "behaviortree/blackboard.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/resources.h"
#include "behaviortree/tick.h"

namespace glimmora::behaviortree::effect {

namespace {

// Holds the null check for the one-step model actions. The effect returns nothing to the tree:
// once a model is lent the answer is SUCCESS.
template <class Effect>
Status OnModel(const std::shared_ptr<EffectModel>& model, Effect&& effect) {
  if (!model) return Status::FAILURE;
  effect(*model);
  return Status::SUCCESS;
}

}  // namespace

ModelSetShow::ModelSetShow(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelSetShow";
}
Status ModelSetShow::tick(Tick& tick) {
  return OnModel(LentOf<EffectModel>(tick), [](EffectModel& model) { model.SetShow(true); });
}

ModelSetHide::ModelSetHide(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelSetHide";
}
Status ModelSetHide::tick(Tick& tick) {
  return OnModel(LentOf<EffectModel>(tick), [](EffectModel& model) { model.SetShow(false); });
}

ModelPlay::ModelPlay(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelPlay";
}
Status ModelPlay::tick(Tick& tick) {
  return OnModel(LentOf<EffectModel>(tick), [this](EffectModel& model) {
    model.SetLoop(SwitchProperty(properties, "loop"));
    model.SetAnimationInterval(NumberOr(properties, "framebegin", 0.0),
                               NumberOr(properties, "frameend", 0.0));
    // Nothing records an earlier start, so a further tick resets and plays again.
    model.Reset(std::nullopt);
    model.Play();
  });
}

ModelReset::ModelReset(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelReset";
}
Status ModelReset::tick(Tick& tick) {
  // Presence is tested apart from the value: a frame that is given but is not numeric resets to 0,
  // while an absent one resets without a frame.
  const bool hasFrame = properties && !properties->rawget("frame").isAbsent();
  const std::optional<double> frame =
      hasFrame ? std::optional(NumberOr(properties, "frame", 0.0)) : std::nullopt;
  return OnModel(LentOf<EffectModel>(tick), [frame](EffectModel& model) { model.Reset(frame); });
}

ModelStop::ModelStop(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelStop";
}
Status ModelStop::tick(Tick& tick) {
  return OnModel(LentOf<EffectModel>(tick), [](EffectModel& model) { model.Stop(); });
}

ModelUpdate::ModelUpdate(const NodeArgs& args) : LentAction(args, keys::kModelScope) {
  name = "ModelUpdate";
}
Status ModelUpdate::tick(Tick& tick) {
  auto model = LentOf<EffectModel>(tick);
  if (!model) return Status::FAILURE;
  // A model is found only when the tick has a blackboard, so the check above also guards this
  // read.
  const double seconds = NumberIn(timespan_.On(tick), 0.0);
  switch (model->UpdateAnimation(seconds)) {
    case AnimationState::Playing:
      return Status::RUNNING;
    case AnimationState::Done:
      return Status::SUCCESS;
    default:
      return Status::FAILURE;
  }
}

EnablePhysics::EnablePhysics(const NodeArgs& args) : LentAction(args, keys::kPhysicsScope) {
  name = "EnablePhysics";
}
Status EnablePhysics::tick(Tick& tick) {
  if (auto physics = LentOf<PhysicsSet>(tick)) physics->EnablePhysics();
  return Status::SUCCESS;
}

DisablePhysics::DisablePhysics(const NodeArgs& args) : LentAction(args, keys::kPhysicsScope) {
  name = "DisablePhysics";
}
Status DisablePhysics::tick(Tick& tick) {
  if (auto physics = LentOf<PhysicsSet>(tick)) physics->DisablePhysics();
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree::effect
