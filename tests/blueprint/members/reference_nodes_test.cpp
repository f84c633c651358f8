#include "blueprint/members/reference_nodes.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

class ReferenceTest : public GraphTest {
 protected:
  std::shared_ptr<tamrixcore::Node> host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  static void ExpectAnswers(const BlueNodePtr& node, std::int64_t nodeType, const Value& object) {
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetFunctionType(), nodeType);
    EXPECT_EQ(node->outputs->length(), 1);
    EXPECT_EQ(node->GetOutputByIndex(1), object);
    EXPECT_EQ(std::dynamic_pointer_cast<ReferenceNode>(node)->GetRef(), object);
  }
};

TEST_F(ReferenceTest, TheCreatorsTellSceneNodesFromComponents) {
  ExpectAnswers(bp->CreateCompRefNode(Value(host), 0, 0), blueprint_defined::REF_NODE, Value(host));
  EXPECT_EQ(bp->NodeOf(bp->_UID - 1)->luaPath, Value("bluecore.reference.blue_node_ref"));
  auto camera = host->CreateComponent(tamrixcore::CT_CAMERA);
  BlueNodePtr reference = bp->CreateCompRefNode(Value(camera), 0, 0);
  ExpectAnswers(reference, blueprint_defined::COMPONENT_NODE, Value(camera));
  EXPECT_EQ(reference->luaPath, Value("bluecore.reference.blue_comp_ref"));
}

TEST_F(ReferenceTest, ABlueprintReferenceAnswersTheBlueprintOfItsComponent) {
  auto component = std::dynamic_pointer_cast<tamrixcore::BlueprintComponent>(
      host->CreateComponent(tamrixcore::CT_BLUEPRINT));
  auto hosted = BluePrint::Make();
  component->AddInstance("bp", Value(hosted));
  ExpectAnswers(bp->CreateBlueprintRefNodeEd(Value(component), 0, 0), blueprint_defined::COMPONENT_NODE,
                Value(hosted));
}

TEST_F(ReferenceTest, ContentReferencesAnswerAScriptInstanceOrAPostEffect) {
  auto script =
      std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT));
  value::TablePtr instance = value::Table::Make();
  script->AddInstance("logic.lua", Value(instance));
  auto scriptRef = std::dynamic_pointer_cast<ComponentContentRef>(
      bp->CreateScriptCompInsRefNode(Value(script), Value("logic.lua"), 0, 0));
  ExpectAnswers(scriptRef, blueprint_defined::COMPONENT_CONTENT_NODE, Value(instance));
  EXPECT_EQ(scriptRef->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti, Value(c.ScriptInsRefType));

  auto camera =
      std::dynamic_pointer_cast<tamrixcore::CameraComponent>(host->CreateComponent(tamrixcore::CT_CAMERA));
  camera->CreatePostEffect();
  tamrixcore::PostEffectPtr second = camera->CreatePostEffect();
  auto effectRef = std::dynamic_pointer_cast<ComponentContentRef>(
      bp->CreateCameraPostEffectRefNode(Value(camera), value::Int(2), Value("Camera"), 0, 0));
  ExpectAnswers(effectRef, blueprint_defined::COMPONENT_CONTENT_NODE, Value(second));
  EXPECT_EQ(effectRef->compName, Value("Camera"));
  EXPECT_EQ(effectRef->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti,
            Value(c.CameraPostEffectRefType));

  auto loaded = std::dynamic_pointer_cast<ComponentContentRef>(effectRef->cls().New(bp));
  for (const char* member : {"comp", "postEffectIdx", "compName"})
    loaded->rawset(member, effectRef->rawget(member));
  loaded->_OnDeserialize();
  EXPECT_EQ(loaded->GetRef(), Value(second)) << "the post effect is found again after reading";
}

}  // namespace
}  // namespace glimmora::blueprint
