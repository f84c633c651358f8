#include "behaviortree/effect/conditions.h"

#include <cstdlib>

#include "behaviortree/blackboard.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/target_scope.h"
#include "behaviortree/tick.h"
#include "core/logging.h"
#include "detection_defined/action_record.h"
#include "detection_defined/defined.h"
#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"

namespace glimmora::behaviortree::effect {

double NumberOr(const value::TablePtr& properties, std::string_view key, double fallback) {
  if (!properties) return fallback;
  const value::Value value = properties->rawget(key);
  if (auto number = value.asNumber()) return *number;
  const std::string* text = value.asString();
  if (!text) return fallback;
  char* end = nullptr;
  const double read = std::strtod(text->c_str(), &end);
  return end != text->c_str() ? read : fallback;
}

TargetAction::TargetAction(const NodeArgs& args) : Condition(args) {
  name = "TargetAction";
  const std::string* id = TextProperty(properties, "id");
  const std::string idText = id ? *id : std::string();
  code_ = detection_defined::CodeNamed(detection_defined::kTriggerTypes, idText);
  if (!code_) {
    core::ERROR("unkown action id " + idText);
    return;
  }
  runtime::Current().Get<detection_defined::EffectInputs>().requestedActions.push_back(*code_);
}

Status TargetAction::tick(Tick& tick) {
  if (!code_ || !tick.blackboard) return Status::FAILURE;
  value::TablePtr list = actions_.On(tick).asTable();
  if (!list) return Status::FAILURE;
  for (const auto& [key, value] : *list) {
    auto record = value.asHandleOf<detection_defined::ActionRecord>();
    if (record && record->GetActionID() == *code_) {
      active_.On(tick) = value;
      return Status::SUCCESS;
    }
  }
  return Status::FAILURE;
}

TargetFace::TargetFace(const NodeArgs& args) : Condition(args) {
  name = "TargetFace";
}

Status TargetFace::tick(Tick& tick) {
  const bool hasFace = tick.blackboard && !face_.On(tick).isNil();
  return hasFace ? Status::SUCCESS : Status::FAILURE;
}

TargetStageCheck::TargetStageCheck(const NodeArgs& args) : Condition(args) {
  name = "TargetStageCheck";
}

Status TargetStageCheck::tick(Tick& tick) {
  std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
  if (!target) return Status::FAILURE;
  const value::Value wanted = properties ? properties->rawget("stage") : value::Value();
  const value::Value stage = target->GetStage();
  const bool same = wanted.isAbsent() ? stage.isAbsent() : value::ValueKeyEqual{}(wanted, stage);
  return same ? Status::SUCCESS : Status::FAILURE;
}

VolumeAction::VolumeAction(const NodeArgs& args)
    : Condition(args), volume_(NumberOr(properties, "volume", 0.0)) {
  name = "VolumeAction";
}

Status VolumeAction::tick(Tick& /*tick*/) {
  return runtime::Current().Get<detection_defined::EffectInputs>().volume >= volume_ ? Status::SUCCESS
                                                                                     : Status::FAILURE;
}

VolumeActionCached::VolumeActionCached(const NodeArgs& args)
    : Condition(args), volume_(NumberOr(properties, "volume", 0.0)) {
  name = "VolumeActionCached";
}

Status VolumeActionCached::tick(Tick& /*tick*/) {
  return runtime::Current().Get<detection_defined::EffectInputs>().cachedVolume >= volume_ ? Status::SUCCESS
                                                                                           : Status::FAILURE;
}

}  // namespace glimmora::behaviortree::effect
