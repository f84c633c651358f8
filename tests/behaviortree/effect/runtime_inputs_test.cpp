// The effect nodes work on the frame inputs their name table was made over, whichever runtime is
// current when the tree is loaded or ticked.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/effect/fake_targets.h"
#include "behaviortree/effect/tamrixbehavior.h"
#include "behaviortree/tick.h"
#include "detection_defined/defined.h"
#include "detection_defined/effect_inputs.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::behaviortree::effect::testing {
namespace {

using detection_defined::EffectInputs;

// Tells whether a code was requested, whatever its position in the list.
bool Requests(const EffectInputs& inputs, std::int64_t code) {
  return std::find(inputs.requestedActions.begin(), inputs.requestedActions.end(), code) !=
         inputs.requestedActions.end();
}

// The two runtimes hold opposing inputs, so a node that read the current runtime instead of its
// table's would answer differently.
TEST(EffectNodeInputs, NodesUseTheInputsOfTheRuntimeTheirTableWasMadeFor) {
  glimmora::testing::TestRuntime first;
  EffectInputs& own = first->Get<EffectInputs>();
  // The nodes see values written to "own" after this point, so the table refers to these inputs
  // and does not copy them. "first" is declared earlier and therefore outlives the table.
  NodeRegistry names = TamrixBehavior(own);
  glimmora::testing::TestRuntime second;  // current from here on
  EffectInputs& other = second->Get<EffectInputs>();
  auto owner = std::make_shared<FakeOwner>();
  Blackboard board;
  struct Case {
    const char* tree;
    Status expected;
  };
  const Case cases[] = {
      {R"json({"root": "v", "nodes": {"v": {"name": "VolumeAction", "properties": {"volume": 0.3}}}})json",
       Status::SUCCESS},
      {R"json({"root": "t", "nodes": {"t": {"name": "TargetScope", "properties": {"pepole_1": "true"},
        "child": "f"}, "f": {"name": "TargetFace"}}})json",
       Status::SUCCESS},
      {R"json({"root": "s", "nodes": {"s": {"name": "SoundScope", "properties": {"soundfile": "a.ogg"},
        "child": "v"}, "v": {"name": "VolumeActionCached", "properties": {"volume": 0.3}}}})json",
       Status::SUCCESS},
  };
  for (const Case& c : cases) {
    // With "own" the conditions hold, as 0.5 reaches the threshold of 0.3 and person 1 has a face.
    // With "other" they would not: its volume is 0 and it has no face list.
    own.volume = 0.5;
    own.faces = std::vector<value::Value>{value::Value("face")};
    other.volume = 0.0;
    other.faces.reset();
    BehaviorTree tree;
    tree.load(value::Value(c.tree), &names, value::Value(owner));
    // TargetScope needs this pass, since it creates its persons here and not during the tick.
    tree.init(value::Value(owner), &board);
    Tick tick(tree, value::Value(owner), &board);
    EXPECT_EQ(tree.root()->_execute(tick), c.expected) << c.tree;
  }

  // Never ticked: the request for Palm is made while loading, and it too must go to the table's
  // inputs.
  BehaviorTree watching;
  watching.load(
      value::Value(
          R"json({"root": "a", "nodes": {"a": {"name": "TargetAction", "properties": {"id": "Palm"}}}})json"),
      &names, value::Value(owner));
  EXPECT_TRUE(Requests(own, detection_defined::triggerType::Palm));
  EXPECT_FALSE(Requests(other, detection_defined::triggerType::Palm));
}

}  // namespace
}  // namespace glimmora::behaviortree::effect::testing
