/*
 * Runs small blueprints attached to a scene node, one driven by touch events and one by the
 * scene's frame update, and checks what they did to the node or to the blueprint's own members.
 * Each test places nodes, links their pins by uid and sets literals, then awakens, compiles and
 * runs the graph. The blueprint is next added as an instance to the host's blueprint component,
 * and only after that do frames and touches arrive. The fixture shares one scene, host, component
 * and blueprint between these steps.
 */
#include <gtest/gtest.h>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_events/event_dispatcher.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// A blueprint on a node of an engine scene, driven by the scene's frame update and the event bus.
class SceneBlueprint : public testing::BlueprintTest {
 protected:
  // The engine is set up on the current runtime before its scene manager is used. The host needs
  // its transform because Position reads through it without a check.
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bp");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    component = std::static_pointer_cast<tamrixcore::ScriptComponent>(
        host->CreateComponent(tamrixcore::CT_BLUEPRINT));
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
  }
  // Pins are counted from 1, and the pin must exist because its table is used unchecked. A pin
  // without a uid answers 0.
  static std::int64_t Uid(const value::TablePtr& list, std::int64_t argId) {
    return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
  }
  // The tests read the position straight after this call with no frame between, so they expect the
  // chain to have run by the time the push returns.
  void Touch(maths::vector3 at) {
    runtime::Current().Get<blueprint_events::EventDispatcher>().PushEvent(
        {Value(blueprint_defined::Event::TouchGlobalPath),
         Value(blueprint_defined::Event::TouchGlobalEvent::TOUCH_PRESS), Value(at)});
  }
  maths::vector3 Position() const {
    return host->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)->GetLocalPosition();
  }

  std::shared_ptr<tamrixcore::Scene> scene;
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::ScriptComponent> component;
  std::shared_ptr<BluePrint> bp;
};

TEST_F(SceneBlueprint, ATouchRunsAChainThatMovesTheHostNode) {
  BlueNodePtr touch = bp->AddBluePrintNode(Value("bluecore.event.on_touch"), 0, 0);
  BlueNodePtr move = bp->AddBluePrintNode(Value("bluecore.engine.set_position"), 200, 0);
  ASSERT_TRUE(touch && move);
  ASSERT_TRUE(bp->LinkPinToPin(Uid(touch->execOutputs, 1), Uid(move->execInputs, 1)));
  // The touch position feeds input 2 of the move node; input 1, its target, is the literal set
  // below.
  ASSERT_TRUE(bp->LinkPinToPin(Uid(touch->outputs, 1), Uid(move->inputs, 2)));
  bp->SetInputPinLiteral(Uid(move->inputs, 1), Value(Markers().BlueSelf()));
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));

  Touch(maths::vector3(9.0f));
  EXPECT_EQ(Position(), maths::vector3(0.0f)) << "dropped before the first frame";
  engine::Update(scene, 0.1);
  Touch(maths::vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(Position(), maths::vector3(1.0f, 2.0f, 3.0f));
  // Once stopped, the blueprint must ignore touches: the host stays at (1, 2, 3) and does not go
  // to (4, 4, 4).
  bp->Stop();
  Touch(maths::vector3(4.0f));
  EXPECT_EQ(Position(), maths::vector3(1.0f, 2.0f, 3.0f));
}

TEST_F(SceneBlueprint, TheFrameUpdateTicksTheGraph) {
  BlueNodePtr tick = bp->AddBluePrintNode(Value("bluecore.bluenodes.event.tick"), 0, 0);
  BlueNodePtr set = bp->AddBluePrintNode(Value("bluecore.engine.set_member"), 0, 0);
  BlueNodePtr sum = bp->AddBluePrintNode(Value("bluecore.math.add"), 0, 0);
  ASSERT_TRUE(bp->LinkPinToPin(Uid(tick->execOutputs, 1), Uid(set->execInputs, 1)));
  // The sum node has no exec link. It is reached through its data links when the set node needs
  // its input.
  ASSERT_TRUE(bp->LinkPinToPin(Uid(tick->outputs, 1), Uid(sum->inputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(Uid(sum->outputs, 1), Uid(set->inputs, 2)));
  bp->SetInputPinLiteral(Uid(sum->inputs, 2), value::Num(1.0));
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));
  engine::Update(scene, 0.5);
  // The 0.5 passed to the update plus the literal 1.0 gives 1.5. No literal names a member here,
  // and the result is found under "value".
  EXPECT_EQ(bp->rawget("value"), value::Num(1.5));  // the frame time plus one
}

}  // namespace
}  // namespace glimmora::blueprint
