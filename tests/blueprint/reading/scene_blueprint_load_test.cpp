// A scene whose node blueprint calls a library function of the scene blueprint, stored in a scene
// bundle and read back on a device: the libraries come back with their functions, the call finds its
// function, and the load runs the blueprints only when the scene blueprint's libraries compiled.
#include <gtest/gtest.h>

#include <memory>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/function_calls_support.h"
#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/editor_bundle.h"
#include "core/bundle/bundle_system.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "testing/temp_dir.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// Builds a scene in memory whose host graph calls a function kept in the root's scene blueprint,
// sends it through storage and checks what comes back. Scene makes the original, RoundTrip writes
// and loads it, and Instance and CallIn pick the read blueprints and the call node out of the
// loaded nodes. The two blueprints are joined only by numbers, library 4 and function 5, so the
// call has to find its target again from them after the load. The last test reads a library
// without loading a scene, and therefore wakes, compiles and runs it by hand.
class SceneBlueprintLoad : public testing::GraphTest {
 protected:
  SceneBlueprintLoad() {
    engine::tamrixengine(runtime::Current());
    testing::DeclareCounter(*rt, Value(c.FloatType));
  }
  ~SceneBlueprintLoad() override { rt->Get<tamrixcore::Engine>().Reset(); }

  // The scene: the root's scene blueprint holds library 4 "Maths" with function 5 "Swap" (which
  // compiles or not); the node "host" holds a blueprint whose start chain calls Swap(7, 8).
  tamrixcore::ScenePtr Scene(bool libraryCompiles) {
    tamrixcore::ScenePtr scene = rt->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("original");
    auto sceneBlueprint = BlueScene::Make();
    sceneBlueprint->SetClassID(Value("Blue_5ce4e5ce00000001"), Value("Scene"));
    std::static_pointer_cast<tamrixcore::ScriptComponent>(
        scene->GetRootNode()->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::SceneInstanceKey, Value(sceneBlueprint));
    sceneBlueprint->rawset(blueprint_defined::THIS, Value(scene->GetRootNode()));
    // The library is appended under its name but fetched by its id: the 4 given to Make is what
    // GetLib(4) looks for here and in the tests.
    sceneBlueprint->AppendLib("Maths", BlueFtnLib::Make("Maths", 4));
    auto function = BlueFunction::Make(nullptr, "Swap", 5);
    function->SetupPresetNode();
    testing::FillSwapFunction(function);
    // Clearing the entry comes after the preset nodes and the body are made, so neither of those
    // steps can set it again.
    if (!libraryCompiles) function->startNodeUid = 0;  // no entry: the function cannot compile
    sceneBlueprint->GetLib(4)->AddFtnEd(5, function);

    tamrixcore::NodePtr host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_BLUEPRINT))
        ->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));
    bp->rawset("Node", Value(host));
    bp->rawset(blueprint_defined::THIS, Value(host));
    BlueNodePtr start = bp->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
    SetEditor(true);  // the call node takes its pins from the function in the editor
    // The list names the target by position: the kind of function, then function id 5, then
    // library id 4. With the two numbers swapped the node would ask for function 4 of library 5.
    auto call = std::dynamic_pointer_cast<FuncCallNode>(bp->CreateCallFtnNode(
        0, 0, {value::Int(blueprint_defined::FuncType::GLOBAL), {}, value::Int(5), value::Int(4), {}, {}}));
    SetEditor(false);
    EXPECT_TRUE(call && bp->LinkPinToPin(PinUid(start->execOutputs, 1), PinUid(call->execInputs, 1)));
    // The literals are the arguments of the call, 7 then 8, so a working Swap must answer 8 then
    // 7.
    bp->SetInputPinLiteral(PinUid(call->inputs, 1), value::Num(7));
    bp->SetInputPinLiteral(PinUid(call->inputs, 2), value::Num(8));
    return scene;
  }
  // Writes the scene and reads it back outside the editor (the load compiles and runs).
  tamrixcore::ScenePtr RoundTrip(const tamrixcore::ScenePtr& scene) {
    const Value bytes = rt->Get<core::bundle::BundleSystem>().Serialize(Value(scene));
    // EXPECT_TRUE records a failure without leaving the method, so the next statement still has to
    // cope with a value that is no string; it then writes an empty file.
    EXPECT_TRUE(bytes.isString());
    const std::string path = dir.Write("calls.bundle", bytes.isString() ? *bytes.asString() : "");
    bundle_loading::LoadResult result = rt->Get<bundle_loading::BundleLoader>().DeserializeFromPath(
        path, core::bundle::DeserializeMode::Scene);
    EXPECT_TRUE(result.ok());
    return result.scene.asHandleOf<tamrixcore::Scene>();
  }
  // Gives the instance stored under the key in the node's blueprint component. A null node, a node
  // without the component and an instance of another type all give null, so callers can probe each
  // node of a subtree.
  template <class T>
  static std::shared_ptr<T> Instance(const tamrixcore::NodePtr& node, std::string_view key) {
    auto component =
        node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
    return component ? std::dynamic_pointer_cast<T>(component->Instances()->rawget(key).asTable()) : nullptr;
  }
  // Returns the first call node found, or null. Scene adds just one call node, so the order of the
  // list does not matter.
  static std::shared_ptr<FuncCallNode> CallIn(const std::shared_ptr<BluePrint>& graph) {
    for (const auto& [uid, entry] : *graph->GetBlueNodeList())
      if (auto call = std::dynamic_pointer_cast<FuncCallNode>(entry.asTable())) return call;
    return nullptr;
  }

  ::glimmora::testing::TempDir dir;
};

TEST_F(SceneBlueprintLoad, AReadNodeBlueprintCallsTheLibraryFunctionOfTheReadScene) {
  tamrixcore::ScenePtr loaded = RoundTrip(Scene(true));
  ASSERT_TRUE(loaded);
  auto sceneBlueprint = Instance<BlueScene>(loaded->GetRootNode(), blueprint_defined::SceneInstanceKey);
  ASSERT_TRUE(sceneBlueprint);
  BlueFtnLibPtr library = sceneBlueprint->GetLib(4);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->GetLibName(), "Maths");
  std::shared_ptr<BlueFunction> function = library->GetFunction(5);
  ASSERT_TRUE(function);
  EXPECT_TRUE(function->IsGlobalFunction());
  EXPECT_TRUE(function->IsCallable()) << "compiled and run by the load";
  std::shared_ptr<BluePrint> graph;
  // The root's instance is stored under SceneInstanceKey, so asking for BlueprintInstanceKey
  // leaves it out and finds the graph of the host.
  for (const tamrixcore::NodePtr& node : loaded->GetRootNode()->Subtree())
    if (auto found = Instance<BluePrint>(node, blueprint_defined::BlueprintInstanceKey)) graph = found;
  ASSERT_TRUE(graph);
  EXPECT_TRUE(graph->IsRunning());
  auto call = CallIn(graph);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->GetDisplayName(), "Call Global Swap");
  // This compares pointers: the call must resolve to the very function object held by the read
  // library, not to an equal one.
  EXPECT_EQ(call->GlobalFunction(), function);
  // A read scene starts inactive, so the root is switched on before the single update that runs
  // the start chain.
  loaded->GetRootNode()->SetActive(true);
  engine::Update(loaded, 0.1);
  // The read counting node has no operation (a test's own, not stored): output 3 stays empty.
  EXPECT_EQ(call->outputResults, (value::Values{value::Num(8), value::Num(7)}));
  rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(loaded->GetStaticID());
}

// The host graph has nothing wrong with it; only the library function lacks its entry. The test
// shows that this one failure also holds back the host graph.
TEST_F(SceneBlueprintLoad, AFailingLibraryKeepsEveryBlueprintOfTheSceneFromRunning) {
  tamrixcore::ScenePtr loaded = RoundTrip(Scene(false));
  ASSERT_TRUE(loaded);
  auto sceneBlueprint = Instance<BlueScene>(loaded->GetRootNode(), blueprint_defined::SceneInstanceKey);
  ASSERT_TRUE(sceneBlueprint);
  // The scene blueprint reports the failure of its library as its own.
  EXPECT_FALSE(sceneBlueprint->IsCompileSuccess());
  EXPECT_FALSE(sceneBlueprint->IsRunning());
  for (const tamrixcore::NodePtr& node : loaded->GetRootNode()->Subtree())
    if (auto graph = Instance<BluePrint>(node, blueprint_defined::BlueprintInstanceKey)) {
      EXPECT_FALSE(graph->IsRunning());
    }
  rt->Get<tamrixcore::Engine>().GetSceneManager().DeleteSceneById(loaded->GetStaticID());
}

TEST_F(SceneBlueprintLoad, ALibraryWrittenAloneReadsBackAndAnswersCalls) {
  tamrixcore::ScenePtr scene = Scene(true);
  // A library file is read by the editor: its operations made again in editor mode.
  SetEditor(true);
  // The editor bundle is put into the runtime before the Get further down asks for it.
  rt->Provide(std::make_shared<bundle_loading::EditorBundle>(*rt));
  auto written = Instance<BlueScene>(scene->GetRootNode(), blueprint_defined::SceneInstanceKey)->GetLib(4);
  const Value bytes = rt->Get<core::bundle::BundleSystem>().SerialzeLibFunction(Value(written));
  ASSERT_TRUE(bytes.isString());
  const std::string path = dir.Write("maths.library", *bytes.asString());
  const Value root(scene->GetRootNode());
  auto library = std::dynamic_pointer_cast<BlueFtnLib>(
      rt->Get<bundle_loading::EditorBundle>().DeSerializeLibFunction(path, Value(scene), root).asTable());
  SetEditor(false);
  ASSERT_TRUE(library);
  // A different object proves that the library was read from the file, since the scene still holds
  // the written one under the same id.
  EXPECT_NE(library, written);
  EXPECT_EQ(library->GetLibName(), "Maths");
  EXPECT_EQ(library->GetLibId(), 4);
  std::shared_ptr<BlueFunction> function = library->GetFunction(5);
  ASSERT_TRUE(function);
  EXPECT_TRUE(function->IsGlobalFunction());
  EXPECT_EQ(function->GetName(), "Swap");
  // No scene load starts this library, so the test keeps the order itself: wake it on the root,
  // compile, run, and only then call the function.
  library->_OnAwake(root);
  ASSERT_TRUE(library->CompileCode()) << library->GetErrorMessage().value_or("");
  library->Run();
  ASSERT_TRUE(function->_OnUpdate({value::Num(1), value::Num(2)}));
  // Output positions count from 0 here, while pin positions count from 1. The arguments 1 and 2
  // come back as 2 and 1.
  EXPECT_EQ(function->GetFunctionOutput().at(0), value::Num(2));
  EXPECT_EQ(function->GetFunctionOutput().at(1), value::Num(1));
}

}  // namespace
}  // namespace glimmora::blueprint
