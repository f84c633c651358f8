/*
 * Exercises the graph nodes that stand for something in the scene: a scene node, a component, a
 * script instance, a camera post effect or another blueprint. Tests create a reference through the
 * blueprint and check the value its output answers, together with the type and texts of the output
 * pin. They then rename, move or remove the target and expect either refreshed texts after an
 * editor update or a failed check with its reason in compileResult. Saving and loading are
 * imitated by copying the stored members into a fresh node and running its two deserialize steps
 * in order.
 */
#include "blueprint/members/reference_nodes.h"

#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// This is a reference and not a copy, so the node has to stay alive while it is read, and a text
// needed for a later comparison must be copied out first.
const PinInfo& Output(const BlueNode& node) {
  return *node.PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1);
}

// A node of the same class read back from what `node` stores (references bound as the reader binds
// them), `changed` applied to the stored members first.
template <class T>
std::shared_ptr<T> ReadBack(const std::shared_ptr<T>& node, std::initializer_list<const char*> members,
                            std::function<void(BlueNode&)> changed = {}) {
  auto loaded = std::dynamic_pointer_cast<T>(node->cls().New(node->GetGraph()));
  // These shared members are copied only where the node has them, whereas the ones named by the
  // caller are copied without that check.
  for (const char* member : {"uid", "inputs", "outputs", "execInputs", "execOutputs", "inputsInfo",
                             "outputsInfo", "execInputsInfo", "execOutputsInfo"})
    if (!node->rawget(member).isAbsent()) loaded->rawset(member, node->rawget(member));
  for (const char* member : members) loaded->rawset(member, node->rawget(member));
  // The change comes before the deserialize steps, so they see the altered value as if it had been
  // stored that way.
  if (changed) changed(*loaded);
  loaded->_OnDeserialize();
  loaded->_OnDeserializePost();
  return loaded;
}

class ReferenceNodeTest : public GraphTest {
 protected:
  // This name is the "host" that appears in the expected texts, as in "node: host".
  ReferenceNodeTest() { host->SetName("host"); }
  std::shared_ptr<tamrixcore::CameraComponent> Camera() {
    return std::dynamic_pointer_cast<tamrixcore::CameraComponent>(
        host->CreateComponent(tamrixcore::CT_CAMERA));
  }
  // The script path is attached as metadata; its file name later becomes the effect's label.
  static tamrixcore::PostEffectPtr Effect(tamrixcore::CameraComponent& camera, const std::string& script) {
    tamrixcore::PostEffectPtr effect = camera.CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(script));
    return effect;
  }
  std::shared_ptr<BlueCameraPostEffectRef> EffectRef(
      const std::shared_ptr<tamrixcore::CameraComponent>& camera, std::int64_t index) {
    return std::dynamic_pointer_cast<BlueCameraPostEffectRef>(
        bp->CreateCameraPostEffectRefNode(Value(camera), value::Int(index), Value("shown"), 0, 0));
  }
  std::shared_ptr<tamrixcore::Node> host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
};

TEST_F(ReferenceNodeTest, TheCreatorMakesANodeReferenceForASceneNodeAndAComponentReferenceOtherwise) {
  auto node = std::dynamic_pointer_cast<BlueNodeRef>(bp->CreateCompRefNode(Value(host), 0, 0));
  ASSERT_TRUE(node);
  EXPECT_EQ(node->GetName(), "ref_node");
  EXPECT_EQ(node->GetFunctionType(), blueprint_defined::REF_NODE);
  EXPECT_EQ(node->luaPath, Value("bluecore.reference.blue_node_ref"));
  EXPECT_EQ(node->GetOutputByIndex(7), Value(host)) << "any index answers the target";
  // At creation the text is "Node" and not the scene node's own name "host". That name comes in
  // with UpdateByEditor.
  EXPECT_EQ(node->nodeName, Value("Node"));
  EXPECT_EQ(Output(*node).rtti, NativeTypeValue(tamrixcore::Node::Type()));
  EXPECT_EQ(Output(*node).tips, "Reference of Node");
  EXPECT_TRUE(log.Contains("[BlueNodeRef] nodeName Node"));

  auto camera = Camera();
  // The same creator call now gets a component, and the kind of target alone decides which class
  // of reference comes back.
  auto comp = std::dynamic_pointer_cast<BlueCompRef>(bp->CreateCompRefNode(Value(camera), 0, 0));
  ASSERT_TRUE(comp);
  EXPECT_EQ(comp->GetName(), "ref_component");
  EXPECT_EQ(comp->GetFunctionType(), blueprint_defined::COMPONENT_NODE);
  EXPECT_EQ(comp->GetRef(), Value(camera));
  EXPECT_EQ(comp->GetOutputByIndex(1), Value(camera));
  const std::string typeName = core::GetTypeNameText(Value(camera));
  EXPECT_EQ(comp->rttiName, Value(typeName));
  EXPECT_EQ(comp->compName, Value(typeName + "\nnode: host"));
  EXPECT_EQ(Output(*comp).rtti, NativeTypeValue(tamrixcore::CameraComponent::Type()));
  EXPECT_EQ(Output(*comp).name, typeName + "\nnode: host");
  EXPECT_EQ(Output(*comp).tips, "Reference of " + typeName + "\nnode: host");
  EXPECT_TRUE(log.Contains("[BlueCompRef] rtti  " + typeName));

  // The member rtti is not among those copied, so the value checked below has to be restored while
  // the node is read.
  auto loaded = ReadBack(comp, {"comp", "rttiName", "compName"});
  EXPECT_EQ(Output(*loaded).rtti, NativeTypeValue(tamrixcore::CameraComponent::Type()))
      << "the stored output keeps the component's type";
  EXPECT_EQ(loaded->rtti, NativeTypeValue(tamrixcore::CameraComponent::Type()));
}

TEST_F(ReferenceNodeTest, CreationWithoutATargetFailsItsAssertion) {
  const struct {
    std::function<void()> create;
    const char* message;
  } cases[] = {
      {[&] { bp->CreateCompRefNode(Value(), 0, 0); }, "[BlueCompRef] comp is nil"},
      {[&] { bp->CreateScriptCompInsRefNode(Value(), Value("a.lua"), 0, 0); },
       "[BlueScriptCompInsRef] comp is nil"},
      {[&] { bp->CreateCameraPostEffectRefNode(Value(), value::Int(1), Value("x"), 0, 0); },
       "[BlueCameraPostEffectRef] comp is nil"},
  };
  for (const auto& c : cases) EXPECT_EQ(testing::ErrorOf(c.create), c.message);
}

TEST_F(ReferenceNodeTest, InstanceKeysLoseTheirDoubledSeparatorsFromTheLeft) {
  const struct {
    const char* stored;
    // Each pair of slashes becomes one, working from the left, and a leftover slash stays. "a///b"
    // is one pair plus one slash and gives "a//b"; "a////b" is two pairs and gives "a//b" as well.
    // Runs are therefore not reduced to a single slash.
    const char* read;
  } cases[] = {{"a//b", "a/b"}, {"a///b", "a//b"}, {"a////b", "a//b"}, {"a/b", "a/b"}, {"//", "/"}};
  for (const auto& c : cases) EXPECT_EQ(SingleSeparators(c.stored), c.read) << c.stored;

  auto script =
      std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT));
  value::TablePtr instance = value::Table::Make();
  script->AddInstance("a/b", Value(instance));
  auto ref = std::dynamic_pointer_cast<BlueScriptCompInsRef>(
      bp->CreateScriptCompInsRefNode(Value(script), Value("a/b"), 0, 0));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->GetName(), blueprint_defined::COMPONENT_CONTENT::SCRIPT_INS);
  EXPECT_EQ(ref->GetRef(), Value(script));
  EXPECT_EQ(ref->GetOutputByIndex(1), Value(instance));
  EXPECT_EQ(Output(*ref).rtti, Value(c.ScriptInsRefType));
  const std::string shown = "a/b\n" + core::GetTypeNameText(Value(script)) + "\nnode: host";
  EXPECT_EQ(ref->compName, Value(shown));
  EXPECT_EQ(Output(*ref).tips, "Instance Reference of " + shown);
  EXPECT_EQ(ref->GetNewArgs(), (value::Values{Value(script), Value("a/b")}));

  // The key is stored as "a//b" while the component knows the instance as "a/b", so the lookup
  // succeeds only if reading restores the single slash.
  auto loaded =
      ReadBack(ref, {"comp", "compName", "ins"}, [](BlueNode& n) { n.rawset("ins", Value("a//b")); });
  EXPECT_EQ(loaded->ins, Value("a/b"));
  EXPECT_EQ(loaded->GetOutputByIndex(1), Value(instance));
  EXPECT_TRUE(loaded->_OnCompile());
  // The component is still there at this point, yet a missing key is reported with the same reason
  // as a missing component.
  loaded->ins = Value("gone");
  EXPECT_FALSE(loaded->_OnCompile());
  EXPECT_EQ(loaded->compileResult, "component is lost") << "no instance under the key";
}

TEST_F(ReferenceNodeTest, PostEffectFileNamesDropFolderAndExtension) {
  const struct {
    const char* path;
    // The folder ends at the last slash or at a colon, and a dot inside a folder does not count,
    // so "a/b.c/blur.v2" gives "blur". A final dot with nothing after it is no extension and
    // stays, while ".lua" is all extension and leaves an empty name.
    const char* name;
  } cases[] = {{"effects/glow.lua", "glow"},
               {"res:glow.lua", "glow"},
               {"a/b.c/blur.v2", "blur"},
               {"glow", "glow"},
               {"x/y.", "y."},
               {"x/.lua", ""}};
  for (const auto& c : cases) EXPECT_EQ(PostEffectFileName(c.path), c.name) << c.path;
}

TEST_F(ReferenceNodeTest, PostEffectsOfOneFileNameAreCountedAndThePositionFollowsTheEffect) {
  SetEditor(true);
  auto camera = Camera();
  // The two effects differ only in folder, so both shorten to "glow" and need a count to be told
  // apart.
  tamrixcore::PostEffectPtr first = Effect(*camera, "fx/glow.lua");
  tamrixcore::PostEffectPtr second = Effect(*camera, "other/glow.lua");
  auto firstRef = EffectRef(camera, 1), secondRef = EffectRef(camera, 2);
  ASSERT_TRUE(firstRef && secondRef);
  EXPECT_EQ(firstRef->GetName(), blueprint_defined::COMPONENT_CONTENT::CAMERA_POSTEFFECT);
  EXPECT_EQ(secondRef->GetOutputByIndex(1), Value(second));
  EXPECT_EQ(Output(*secondRef).rtti, Value(c.CameraPostEffectRefType));
  // The pin shows the text given at creation until the first UpdateByEditor replaces it.
  EXPECT_EQ(Output(*secondRef).name, "shown");
  firstRef->UpdateByEditor();
  secondRef->UpdateByEditor();
  EXPECT_EQ(firstRef->compName, Value("glow\nnode: host"));
  // The first effect of a name carries no number; the second gets a 2 appended.
  EXPECT_EQ(secondRef->compName, Value("glow2\nnode: host"));
  EXPECT_EQ(Output(*secondRef).tips, "Instance Reference of glow2\nnode: host");

  // Removing the first effect moves the second from position 2 to 1. The reference follows the
  // effect itself, so the update corrects the stored position and drops the count from the label.
  camera->DeletePostEffect(first);
  secondRef->UpdateByEditor();
  EXPECT_EQ(secondRef->compName, Value("glow\nnode: host"));
  EXPECT_EQ(secondRef->postEffectIdx, value::Int(1));
  // Reading back finds the effect through the stored position, so a stale 2 would find nothing
  // here.
  EXPECT_EQ(ReadBack(secondRef, {"comp", "compName", "postEffectIdx"})->GetOutputByIndex(1), Value(second));
  SetEditor(false);
}

TEST_F(ReferenceNodeTest, ADeletedPostEffectStaysLostAcrossSavingAndReading) {
  auto camera = Camera();
  tamrixcore::PostEffectPtr effect = Effect(*camera, "fx/glow.lua");
  auto ref = EffectRef(camera, 1);
  EXPECT_TRUE(ref->_OnCompile());
  camera->DeletePostEffect(effect);
  EXPECT_FALSE(ref->_OnCompile());
  EXPECT_EQ(ref->compileResult, "postEffect is lost");
  // Positions start at 1, so a stored 0 can never match an effect. This is what keeps the loss
  // across saving.
  EXPECT_EQ(ref->postEffectIdx, value::Int(0));
  Effect(*camera, "fx/glow.lua");  // a new effect at position 1 is not the lost one
  auto loaded = ReadBack(ref, {"comp", "compName", "postEffectIdx"});
  EXPECT_FALSE(loaded->_OnCompile());
  EXPECT_EQ(loaded->compileResult, "postEffect is lost");
  // The component is checked before the effect, so its loss replaces the earlier reason.
  loaded->comp = Value();
  EXPECT_FALSE(loaded->_OnCompile());
  EXPECT_EQ(loaded->compileResult, "component is lost");
}

TEST_F(ReferenceNodeTest, ABlueprintReferenceAnswersTheBlueprintTypedByItsClass) {
  SetEditor(true);
  auto component = std::dynamic_pointer_cast<tamrixcore::BlueprintComponent>(
      host->CreateComponent(tamrixcore::CT_BLUEPRINT));
  auto hosted = BluePrint::Make();
  // The hosted blueprint needs a declared class, because the output pin is typed by that class.
  DeclareClass(hosted, "Blue_referenced", "Referenced");
  component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(hosted));
  auto ref = std::dynamic_pointer_cast<BlueprintRef>(bp->CreateBlueprintRefNodeEd(Value(component), 0, 0));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->GetName(), "ref blueprint");
  EXPECT_EQ(ref->GetFunctionType(), blueprint_defined::REF_BLUEPRINT);
  EXPECT_EQ(ref->GetOutputByIndex(1), Value(hosted));
  EXPECT_EQ(Output(*ref).name, "host");
  EXPECT_EQ(Output(*ref).tips, "Reference of host");
  EXPECT_EQ(core::GetTypeNameText(Output(*ref).rtti),
            core::GetTypeNameText(Rtti().GetRttiByClsId(Value("Blue_referenced"))));
  EXPECT_TRUE(ref->_OnCompile());
  // Copying is refused even though the reference has just compiled; a node reference in the same
  // state can be copied.
  EXPECT_FALSE(ref->IsAllowDuplicate());
  EXPECT_FALSE(bp->CopyBluePrintNode(ref->GetUid(), {0, 0}));

  host->SetName("renamed");
  EXPECT_EQ(Output(*ref).name, "host") << "the output follows at the next show";
  bp->SyncEd();
  EXPECT_EQ(Output(*ref).name, "renamed");

  // Only the instance is taken away and the component stays, which separates "blueprint is lost"
  // from "component is lost".
  component->Instances()->clear();
  EXPECT_FALSE(ref->_OnCompile());
  EXPECT_EQ(ref->compileResult, "blueprint is lost");
  // Reading without a hosted blueprint logs a warning and still yields a node, whose output has
  // the invalid blueprint type in place of the class type.
  auto reread = ReadBack(ref, {"refComp"});
  EXPECT_EQ(Output(*reread).rtti, c.BlueprintType->get("INVALID_BLUEPRINT_TYPE"))
      << "the declared output stays";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "[BlueprintRef] the blueprint is missing"));
  reread->refComp = Value();
  EXPECT_FALSE(reread->_OnCompile());
  EXPECT_EQ(reread->compileResult, "component is lost");
  SetEditor(false);
}

TEST_F(ReferenceNodeTest, ANodeReferenceIsCopiedOnlyWhileItCompiles) {
  auto ref = std::dynamic_pointer_cast<BlueNodeRef>(bp->CreateCompRefNode(Value(host), 0, 0));
  auto copy = std::dynamic_pointer_cast<BlueNodeRef>(bp->CopyBluePrintNode(ref->GetUid(), {5, 5}));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->refNode, Value(host));
  EXPECT_EQ(copy->luaPath, ref->luaPath);
  EXPECT_NE(copy->GetUid(), ref->GetUid());
  ref->refNode = Value();
  // Nothing here calls _OnCompile directly, so the reason checked next is set by IsAllowDuplicate
  // itself.
  EXPECT_FALSE(ref->IsAllowDuplicate());
  EXPECT_EQ(ref->compileResult, "node is lost");
}

TEST_F(ReferenceNodeTest, TheEditorsUpdateRenamesTheOutputAfterTheTarget) {
  SetEditor(true);
  auto node = std::dynamic_pointer_cast<BlueNodeRef>(bp->CreateCompRefNode(Value(host), 0, 0));
  auto comp = std::dynamic_pointer_cast<BlueCompRef>(bp->CreateCompRefNode(Value(Camera()), 0, 0));
  // The hint is copied before the rename, since a reference to the pin would show any later change
  // and make the comparison empty.
  const std::string hint = Output(*comp).tips;
  host->SetName("stage");
  node->UpdateByEditor();
  comp->UpdateByEditor();
  EXPECT_EQ(Output(*node).name, "stage");
  EXPECT_EQ(node->nodeName, Value("stage"));
  EXPECT_NE(Output(*comp).name.find("node: stage"), std::string::npos);
  EXPECT_EQ(Output(*comp).tips, hint) << "the hint keeps its first text";
  // An update without a target must not fail; it records the reason and returns.
  comp->comp = Value();
  comp->UpdateByEditor();
  EXPECT_EQ(comp->compileResult, "component is lost");
  SetEditor(false);
}

TEST_F(ReferenceNodeTest, TheBlueprintsOwnCheckNamesLostTargets) {
  auto comp = bp->CreateCompRefNode(Value(Camera()), 0, 0);
  auto node = std::dynamic_pointer_cast<BlueNodeRef>(bp->CreateCompRefNode(Value(host), 0, 0));
  auto camera = Camera();
  // The camera itself exists, so the blueprint's check has to report lost content and not a lost
  // component.
  auto effect = EffectRef(camera, 1);  // no post effect at position 1
  // The variable has the general node type, so the member is cleared by name instead of through a
  // field.
  comp->rawset("comp", Value());
  node->refNode = Value();
  const struct {
    BlueNodePtr node;
    const char* message;
  } cases[] = {{comp, "component is lost"}, {effect, "component content is lost"}, {node, "Node is lost"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(bp->_DoInputDependency(c.node, "|--"));
    // The message is searched for within the result, as other text may surround it. An unset
    // result counts as empty and fails the expectation without throwing.
    EXPECT_NE(c.node->checkResult.value_or("").find(c.message), std::string::npos)
        << c.message << " / " << c.node->checkResult.value_or("");
  }
}

}  // namespace
}  // namespace glimmora::blueprint
