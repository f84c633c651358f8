/*
 * Runs one child subtree in turn for up to three persons, switching the tick's stage board and the
 * lent target, face and actions before each run. The init pass creates each person's target
 * through the owner; the reset and tick passes fetch it by the same index. Stage boards live as
 * long as the scope, so the records nodes keep there stay separate per person from tick to tick.
 */
#include "behaviortree/effect/target_scope.h"

#include <algorithm>
#include <optional>
#include <string>

#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/key_loan.h"
#include "behaviortree/tick.h"
#include "core/logging.h"
#include "detection_defined/effect_inputs.h"

namespace glimmora::behaviortree::effect {

// The result is a bare pointer that does not keep the owner alive, so use it only within the call
// that `tick` belongs to.
TargetOwner* OwnerOf(const Tick& tick) {
  auto owner = tick.target.asHandleOf<TargetOwner>();
  if (!owner) core::ERROR("TargetScope: the tree's target owns no person targets");
  return owner.get();
}

std::shared_ptr<PersonTarget> ServedTarget(Tick& tick, BoardKey& targetScope) {
  return tick.blackboard ? targetScope.On(tick).asHandleOf<PersonTarget>() : nullptr;
}

TargetScope::TargetScope(const NodeArgs& args, const detection_defined::EffectInputs& inputs)
    : Decorator(args), inputs_(inputs) {
  name = "TargetScope";
  // Ascending order here fixes the order of the runs in all three passes; a person who is not
  // enabled gets no stage board and no target.
  for (int index = 1; index <= 3; ++index) {
    if (SwitchProperty(properties, "pepole_" + std::to_string(index)))
      persons_.push_back({index, std::make_unique<Blackboard>()});
  }
}

std::vector<int> TargetScope::Persons() const {
  std::vector<int> indices;
  for (const Person& person : persons_) indices.push_back(person.index);
  return indices;
}

void TargetScope::init(Tick& tick) {
  TargetOwner* owner = OwnerOf(tick);
  // Without an owner or a board nothing is created and the child's init does not run.
  if (!owner || !tick.blackboard) return;
  KeyLoan target(target_.On(tick));
  for (const Person& person : persons_) {
    target.Set(value::Value(owner->CreateTarget(person.index)));
    tick.nodestage = person.stage.get();
    if (child) child->init(tick);
  }
}

// A reset pass may run without a board: each person's subtree is still reset on its stage board,
// only without a person target lent.
void TargetScope::reset(Tick& tick) {
  TargetOwner* owner = OwnerOf(tick);
  if (!owner) return;
  std::optional<KeyLoan> target;
  if (tick.blackboard) target.emplace(target_.On(tick));
  for (const Person& person : persons_) {
    tick.nodestage = person.stage.get();
    if (target) target->Set(value::Value(owner->GetTarget(person.index)));
    if (child) child->reset(tick);
  }
}

Status TargetScope::tick(Tick& tick) {
  if (!child) return Status::ERROR;
  const detection_defined::EffectInputs& inputs = inputs_;
  // Null `faces` is an error, but an empty list is not: the child then still runs for each person,
  // with an absent face.
  if (!inputs.faces || !tick.blackboard || !OwnerOf(tick)) return Status::ERROR;
  KeyLoan face(face_.On(tick));
  KeyLoan actions(actions_.On(tick));
  KeyLoan target(target_.On(tick));
  const std::vector<detection_defined::Posture> postures = inputs.Postures(*inputs.faces, camera_.On(tick));
  // Starts at ERROR, the largest code, so the first counted run replaces it. Runs answering
  // RUNNING (3) and FAILURE (2) fold to FAILURE; with no counted run ERROR stays.
  Status status = Status::ERROR;
  for (const Person& person : persons_) {
    // A run that gives no status (a Selector child) is not counted.
    const Status run = RunPerson(tick, person, *inputs.faces, postures);
    if (run != Status::None) status = std::min(status, run);
  }
  return status;
}

Status TargetScope::RunPerson(Tick& tick, const Person& person, const std::vector<value::Value>& faces,
                              const std::vector<detection_defined::Posture>& postures) {
  const detection_defined::EffectInputs& inputs = inputs_;
  // Person indices start at 1 and the lists at 0. With two faces, person 3 has slot 2, which is
  // past the end: the face is absent and the posture a default one.
  const size_t slot = static_cast<size_t>(person.index - 1);
  const value::Value face = slot < faces.size() ? faces[slot] : value::Value();
  const value::Value actions = slot < inputs.actions.size() ? inputs.actions[slot] : value::Value();
  std::shared_ptr<PersonTarget> target = OwnerOf(tick)->GetTarget(person.index);
  if (target) {
    const detection_defined::Posture posture =
        !face.isAbsent() && slot < postures.size() ? postures[slot] : detection_defined::Posture{};
    target->SetPosture(posture.position, posture.rotation);
    // The count passed is that of the faces in the inputs, not of the enabled persons.
    target->UpdateIndex(person.index, static_cast<int>(faces.size()));
  }
  // The stage board is switched before the child executes, because its nodes resolve their stage
  // records through tick.nodestage.
  tick.nodestage = person.stage.get();
  face_.On(tick) = face;
  actions_.On(tick) = actions;
  target_.On(tick) = value::Value(target);
  return child->_execute(tick);
}

}  // namespace glimmora::behaviortree::effect
