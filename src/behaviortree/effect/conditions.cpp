/*
 * Supplies the condition nodes that test what an effect tree's owner board and the frame's
 * detection inputs hold. RegisterConditions puts a maker for each in the registry; the action and
 * volume makers hold a reference to the shared inputs. Building a TargetAction adds its code to
 * those inputs, while ticking reads the board or the inputs and answers SUCCESS or FAILURE.
 * TargetAction is the one that also writes to the board, leaving the matched record for other
 * nodes.
 */
#include "behaviortree/effect/conditions.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "behaviortree/blackboard.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/effect/target_scope.h"
#include "behaviortree/tick.h"
#include "core/logging.h"
#include "detection_defined/action_record.h"
#include "detection_defined/defined.h"
#include "detection_defined/effect_inputs.h"

namespace glimmora::behaviortree::effect {

// Takes a number as it is and reads text by its leading number: "12px" gives 12, while "loud"
// gives the fallback. Missing properties and values of other types give the fallback too.
double NumberOr(const value::TablePtr& properties, std::string_view key, double fallback) {
  if (!properties) return fallback;
  const value::Value value = properties->rawget(key);
  if (auto number = value.asNumber()) return *number;
  const std::string* text = value.asString();
  if (!text) return fallback;
  char* end = nullptr;
  const double read = std::strtod(text->c_str(), &end);
  // strtod leaves `end` at the start of the text when it could read no number, which tells a
  // failed read from a real 0.
  return end != text->c_str() ? read : fallback;
}

namespace {

// SUCCESS at the first record of "actionscope" with the code of `id`, which it leaves under
// "activetarget". When built, asks detection to watch for the code; an unknown name is logged.
class TargetAction : public Condition {
 public:
  TargetAction(const NodeArgs& args, detection_defined::EffectInputs& inputs) : Condition(args) {
    name = "TargetAction";
    const std::string* id = TextProperty(properties, "id");
    const std::string idText = id ? *id : std::string();
    // Looked up once, at building. When there is no such code, code_ stays empty and every tick
    // answers FAILURE.
    code_ = detection_defined::CodeNamed(detection_defined::kTriggerTypes, idText);
    if (!code_) {
      core::ERROR("unkown action id " + idText);
      return;
    }
    // Added once per node built, so two nodes with the same id put the code in the list twice.
    inputs.requestedActions.push_back(*code_);
  }

  Status tick(Tick& tick) override {
    // The board must be checked before any BoardKey is used, because BoardKey::On dereferences it
    // unchecked.
    if (!code_ || !tick.blackboard) return Status::FAILURE;
    value::TablePtr list = actions_.On(tick).asTable();
    if (!list) return Status::FAILURE;
    for (const auto& [key, value] : *list) {
      // Entries that are not action records give no handle and are skipped.
      auto record = value.asHandleOf<detection_defined::ActionRecord>();
      if (record && record->GetActionID() == *code_) {
        // Written on a match only. After a failed tick "activetarget" still holds the record of an
        // earlier match, so the node's status, not the entry, tells whether this tick found one.
        active_.On(tick) = value;
        return Status::SUCCESS;
      }
    }
    return Status::FAILURE;
  }

 private:
  std::optional<std::int64_t> code_;
  BoardKey actions_{keys::kActionScope};
  BoardKey active_{keys::kActiveTarget};
};

// SUCCESS when "facescope" holds a face.
class TargetFace : public Condition {
 public:
  explicit TargetFace(const NodeArgs& args) : Condition(args) { name = "TargetFace"; }

  Status tick(Tick& tick) override {
    // The order matters here as well: without a board the key is not touched and the answer is
    // FAILURE. Reading the key for the first time makes an absent entry, which counts as no face.
    const bool hasFace = tick.blackboard && !face_.On(tick).isNil();
    return hasFace ? Status::SUCCESS : Status::FAILURE;
  }

 private:
  BoardKey face_{keys::kFaceScope};
};

// SUCCESS when the served person's stage equals `stage` (absent equals absent).
class TargetStageCheck : public Condition {
 public:
  explicit TargetStageCheck(const NodeArgs& args) : Condition(args) { name = "TargetStageCheck"; }

  Status tick(Tick& tick) override {
    std::shared_ptr<PersonTarget> target = ServedTarget(tick, target_);
    // Having no served person is a FAILURE even when no `stage` was asked for; absent matches
    // absent only for a person who is there.
    if (!target) return Status::FAILURE;
    const value::Value wanted = properties ? properties->rawget("stage") : value::Value();
    const value::Value stage = target->GetStage();
    const bool same = wanted.isAbsent() ? stage.isAbsent() : value::ValueKeyEqual{}(wanted, stage);
    return same ? Status::SUCCESS : Status::FAILURE;
  }

 private:
  BoardKey target_{keys::kTargetScope};
};

// SUCCESS when a volume of the frame's inputs is at least `volume`: the current one (VolumeAction),
// or the one kept by the last SoundScope tick (VolumeActionCached).
class VolumeAtLeast : public Condition {
 public:
  using Reading = double detection_defined::EffectInputs::*;

  // The threshold is read once, so later changes to the `volume` property have no effect. Left
  // out, it is 0, which a reading of 0 already meets.
  VolumeAtLeast(const NodeArgs& args, const char* className, Reading reading,
                const detection_defined::EffectInputs& inputs)
      : Condition(args), inputs_(inputs), volume_(NumberOr(properties, "volume", 0.0)), reading_(reading) {
    name = className;
  }

  Status tick(Tick& /*tick*/) override {
    // `reading_` picks the field and the reference gives its value at this tick, so one class
    // serves both volume nodes.
    return inputs_.*reading_ >= volume_ ? Status::SUCCESS : Status::FAILURE;
  }

 private:
  const detection_defined::EffectInputs& inputs_;
  double volume_;
  Reading reading_;
};

void RegisterVolume(NodeRegistry& registry, const char* className, VolumeAtLeast::Reading reading,
                    const detection_defined::EffectInputs& inputs) {
  // The maker keeps the name as a pointer and the inputs as a reference. The name must last as
  // long as the registry may build nodes, which the literals passed below do, and the inputs must
  // outlive both the registry's use and the volume nodes built.
  registry.Register(className, [className, reading, &inputs](const NodeArgs& args) {
    return std::make_unique<VolumeAtLeast>(args, className, reading, inputs);
  });
}

}  // namespace

// Call this with the inputs object that detection fills each frame, not a copy, since the makers
// bind to that very object.
void RegisterConditions(NodeRegistry& registry, detection_defined::EffectInputs& inputs) {
  registry.Register("TargetAction",
                    [&inputs](const NodeArgs& args) { return std::make_unique<TargetAction>(args, inputs); });
  registry.Register<TargetFace>("TargetFace");
  registry.Register<TargetStageCheck>("TargetStageCheck");
  RegisterVolume(registry, "VolumeAction", &detection_defined::EffectInputs::volume, inputs);
  RegisterVolume(registry, "VolumeActionCached", &detection_defined::EffectInputs::cachedVolume, inputs);
}

}  // namespace glimmora::behaviortree::effect
