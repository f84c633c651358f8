#include "behaviortree/effect/model_actions.h"

#include "behaviortree/blackboard.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/conditions.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/resources.h"
#include "behaviortree/tick.h"

namespace glimmora::behaviortree::effect {

namespace {

template <class Effect>
Status OnModel(Tick& tick, Effect&& effect) {
  auto model = Lent<EffectModel>(tick, keys::kModelScope);
  if (!model) return Status::FAILURE;
  effect(*model);
  return Status::SUCCESS;
}

}  // namespace

ModelSetShow::ModelSetShow(const NodeArgs& args) : Action(args) {
  name = "ModelSetShow";
}
Status ModelSetShow::tick(Tick& tick) {
  return OnModel(tick, [](EffectModel& model) { model.SetShow(true); });
}

ModelSetHide::ModelSetHide(const NodeArgs& args) : Action(args) {
  name = "ModelSetHide";
}
Status ModelSetHide::tick(Tick& tick) {
  return OnModel(tick, [](EffectModel& model) { model.SetShow(false); });
}

ModelPlay::ModelPlay(const NodeArgs& args) : Action(args) {
  name = "ModelPlay";
}
Status ModelPlay::tick(Tick& tick) {
  return OnModel(tick, [this](EffectModel& model) {
    model.SetLoop(SwitchProperty(properties, "loop"));
    model.SetAnimationInterval(NumberOr(properties, "framebegin", 0.0),
                               NumberOr(properties, "frameend", 0.0));
    model.Reset(std::nullopt);
    model.Play();
  });
}

ModelReset::ModelReset(const NodeArgs& args) : Action(args) {
  name = "ModelReset";
}
Status ModelReset::tick(Tick& tick) {
  const bool hasFrame = properties && !properties->rawget("frame").isAbsent();
  const std::optional<double> frame =
      hasFrame ? std::optional(NumberOr(properties, "frame", 0.0)) : std::nullopt;
  return OnModel(tick, [frame](EffectModel& model) { model.Reset(frame); });
}

ModelStop::ModelStop(const NodeArgs& args) : Action(args) {
  name = "ModelStop";
}
Status ModelStop::tick(Tick& tick) {
  return OnModel(tick, [](EffectModel& model) { model.Stop(); });
}

ModelUpdate::ModelUpdate(const NodeArgs& args) : Action(args) {
  name = "ModelUpdate";
}
Status ModelUpdate::tick(Tick& tick) {
  auto model = Lent<EffectModel>(tick, keys::kModelScope);
  if (!model) return Status::FAILURE;
  const double seconds = tick.blackboard->get(keys::kTimespan).asNumber().value_or(0.0);
  switch (model->UpdateAnimation(seconds)) {
    case AnimationState::Playing:
      return Status::RUNNING;
    case AnimationState::Done:
      return Status::SUCCESS;
    default:
      return Status::FAILURE;
  }
}

EnablePhysics::EnablePhysics(const NodeArgs& args) : Action(args) {
  name = "EnablePhysics";
}
Status EnablePhysics::tick(Tick& tick) {
  if (auto physics = Lent<PhysicsSet>(tick, keys::kPhysicsScope)) physics->EnablePhysics();
  return Status::SUCCESS;
}

DisablePhysics::DisablePhysics(const NodeArgs& args) : Action(args) {
  name = "DisablePhysics";
}
Status DisablePhysics::tick(Tick& tick) {
  if (auto physics = Lent<PhysicsSet>(tick, keys::kPhysicsScope)) physics->DisablePhysics();
  return Status::SUCCESS;
}

}  // namespace glimmora::behaviortree::effect
