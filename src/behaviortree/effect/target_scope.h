#pragma once
// TargetScope: runs its subtree once per enabled person ("pepole_1" to "pepole_3" set to the text
// "true"), each person with a stage board of its own, lending the person's target, face and actions
// on the owner's board for the length of each run. The answer folds the runs: the smallest status
// (SUCCESS when any run succeeded), ERROR when no person is enabled.
#include <memory>
#include <vector>

#include "behaviortree/base_node.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/board_key.h"
#include "behaviortree/effect/board_keys.h"
#include "behaviortree/effect/person_target.h"
#include "detection_defined/effect_inputs.h"

namespace glimmora::behaviortree::effect {

class TargetScope : public Decorator {
 public:
  // Reads the faces, actions and postures of `inputs` at each tick.
  TargetScope(const NodeArgs& args, const detection_defined::EffectInputs& inputs);
  Status tick(Tick& tick) override;
  void init(Tick& tick) override;
  void reset(Tick& tick) override;

  // The enabled person indices, ascending.
  std::vector<int> Persons() const;

 private:
  struct Person {
    int index;
    std::unique_ptr<Blackboard> stage;
  };
  Status RunPerson(Tick& tick, const Person& person, const std::vector<value::Value>& faces,
                   const std::vector<detection_defined::Posture>& postures);
  const detection_defined::EffectInputs& inputs_;
  std::vector<Person> persons_;
  BoardKey face_{keys::kFaceScope};
  BoardKey actions_{keys::kActionScope};
  BoardKey target_{keys::kTargetScope};
  BoardKey camera_{keys::kMainCamera};
};

// The tick's target as the library's owner, or null (logged) when it is none.
TargetOwner* OwnerOf(const Tick& tick);
// The person target lent under "targetscope" (the node's key of that name), or null.
std::shared_ptr<PersonTarget> ServedTarget(Tick& tick, BoardKey& targetScope);

}  // namespace glimmora::behaviortree::effect
