// "Get All Blueprint Of Class": which blueprints of a scene the compile collects, when its compile
// fails, and that the list it keeps lets destroyed blueprints go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint/members/blue_function.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/utility/blueprints_of_class.h"
#include "controlflow_support.h"
#include "engine/layer/tamrixengine.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

namespace tx = tamrixcore;
using testing::GraphDescription;
using value::Value;

// Builds small scenes of nodes carrying blueprints. The search looks at the scene of the blueprint
// that hosts the finder node, so each test also needs a host blueprint placed in that scene.
class BlueprintsOfClassNodes : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    engine::tamrixengine(runtime::Current());
    scene = rt->Get<tx::Engine>().GetSceneManager().CreateScene("of-class");
  }
  void TearDown() override { rt->Get<tx::Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID()); }

  // A node below `parent` (the root when none) carrying a blueprint of `classId` (none: no blueprint).
  tx::NodePtr Node(const tx::NodePtr& parent, const std::string& classId,
                   std::shared_ptr<BluePrint>* made = nullptr) {
    // Without a parent the new node is not attached to anything and counts as a root of the scene.
    tx::NodePtr node = scene->CreateNode(tx::CT_NODE);
    if (parent) {
      // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
      // used in a function that returns the node.
      EXPECT_TRUE(parent->AttachNode(node));
    }
    if (!classId.empty()) {
      auto blueprint = BluePrint::Make();
      blueprint->SetClassID(Value(classId), Value(classId));
      // The two are tied both ways: "Node" leads from the blueprint to its node, and the instance
      // added to the script component below leads from the node to its blueprint.
      blueprint->rawset("Node", Value(node));
      auto component = std::static_pointer_cast<tx::ScriptComponent>(node->CreateComponent(tx::CT_BLUEPRINT));
      component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(blueprint));
      if (made) *made = blueprint;
      // This strong reference keeps the blueprint alive after the helper returns, so a test that
      // wants one destroyed has to erase it from here too.
      kept.push_back(blueprint);
    }
    return node;
  }
  // The finder node of `file` in the blueprint `bp`, hosted by `host`, compiled for `classId`.
  GetBlueprintsOfClass& Finder(const char* file, const Value& classId, BluePrint& graph) {
    GraphDescription d;
    d.nodes.push_back({"find", NodePath("utility", file), {{1, classId}}});
    // The member owns the node, so the returned reference holds only until the next call of Finder
    // replaces it. The cast throws if `file` names a node of another class.
    finder = BuildGraph(graph, d).at("find");
    return dynamic_cast<GetBlueprintsOfClass&>(*finder);
  }
  // Turns the script list, counted from 1, into a vector. Anything that is not a table gives an
  // empty vector, and an element that is not a blueprint becomes a null pointer, which then fails
  // the comparison.
  static std::vector<std::shared_ptr<BluePrint>> Listed(const Value& list) {
    std::vector<std::shared_ptr<BluePrint>> out;
    if (const value::Table* t = list.tablePointer())
      for (std::int64_t k = 1; k <= t->length(); ++k)
        out.push_back(std::dynamic_pointer_cast<BluePrint>(t->rawget(k).asTable()));
    return out;
  }

  std::shared_ptr<tx::Scene> scene;
  std::vector<std::shared_ptr<BluePrint>> kept;
  BlueNodePtr finder;
};

TEST_F(BlueprintsOfClassNodes, TheCompileFindsTheClassDepthFirstAndSkipsPrefabInnerNodes) {
  std::shared_ptr<BluePrint> first, top, deep, host;
  tx::NodePtr a = Node(nullptr, "Blue_7", &first);
  Node(a, "Blue_8");
  // The top node of a prefab carries a host prefab path as well and is still listed. The nodes
  // below it have the prefab path alone, which marks them as inner.
  tx::NodePtr prefabTop = Node(nullptr, "Blue_7", &top);
  prefabTop->SetPrefabPath("hero.prefab");
  prefabTop->SetHostPrefabPath("hero.prefab");
  tx::NodePtr inner = Node(prefabTop, "Blue_7");
  inner->SetPrefabPath("hero.prefab");
  Node(inner, "Blue_7")->SetPrefabPath("hero.prefab");  // below an inner node: skipped with it
  // Made after the prefab nodes but attached below `a`, so it must be listed before `top`: the
  // order follows the tree, not the time of creation.
  Node(a, "Blue_7", &deep);
  // The host has a class of its own, so the finder's blueprint cannot turn up among the results.
  tx::NodePtr finderHost = Node(nullptr, "Blue_9", &host);

  for (const char* file : {"get_all_blueprint_of_class", "get_all_blueprint_of_class_no_exec"}) {
    SCOPED_TRACE(file);
    GetBlueprintsOfClass& find = Finder(file, Value("Blue_7"), *host);
    ASSERT_TRUE(find.Compile());
    // Of the seven blueprints made, "Blue_8" and "Blue_9" have another class and the two inner
    // "Blue_7" are skipped, which leaves these three.
    const std::vector<std::shared_ptr<BluePrint>> expected = {first, deep, top};
    EXPECT_EQ(Listed(find.GetOutputByIndex(1)), expected) << "each node before its children, in order";
    EXPECT_EQ(Listed(find.GetOutputByIndex(7)), expected) << "whatever output is asked";
  }
}

TEST_F(BlueprintsOfClassNodes, ADestroyedBlueprintLeavesTheList) {
  std::shared_ptr<BluePrint> gone, stays, host;
  tx::NodePtr doomed = Node(nullptr, "Blue_7", &gone);
  Node(nullptr, "Blue_7", &stays);
  Node(nullptr, "Blue_9", &host);
  GetBlueprintsOfClass& find = Finder("get_all_blueprint_of_class_no_exec", Value("Blue_7"), *host);
  ASSERT_TRUE(find.Compile());
  ASSERT_EQ(Listed(find.List()).size(), 2u);
  // Three places hold the blueprint: `kept`, its node's component and the local `gone`. All three
  // have to let go before the list can show that it does not keep the blueprint alive itself.
  std::erase(kept, gone);
  doomed->Release();
  gone.reset();
  // No compile in between: the same list is read again and has shrunk from two entries to one.
  EXPECT_EQ(Listed(find.List()), std::vector<std::shared_ptr<BluePrint>>{stays});
}

TEST_F(BlueprintsOfClassNodes, NoClassOrALibraryFunctionFailsTheCompile) {
  std::shared_ptr<BluePrint> host;
  Node(nullptr, "Blue_9", &host);
  // The invalid id and a nil class must fail with the same message, so both run through the loop
  // below.
  const Value invalid = core::types::ScriptTypes().BlueprintType->rawget("INVALID_CLASS_ID");
  for (const Value& classId : {invalid, Value()}) {
    GetBlueprintsOfClass& find = Finder("get_all_blueprint_of_class", classId, *host);
    EXPECT_FALSE(find.Compile());
    EXPECT_EQ(find.compileResult, std::optional<std::string>("Blueprint is invalid"));
  }
  // A function made without an owning blueprint has no scene to search. The class id given next is
  // a valid one, so the failure can only come from the graph being a library function.
  auto library = BlueFunction::Make(nullptr, "lib", 900);
  GetBlueprintsOfClass& inLibrary = Finder("get_all_blueprint_of_class", Value("Blue_7"), *library);
  EXPECT_FALSE(inLibrary.Compile());
  EXPECT_EQ(inLibrary.compileResult, std::optional<std::string>("library function is NOT support"));

  auto member = BlueFunction::Make(host, "member", 901);
  // The single match for the member function; its host is a "Blue_9" and does not count.
  Node(nullptr, "Blue_7");
  GetBlueprintsOfClass& inMember = Finder("get_all_blueprint_of_class", Value("Blue_7"), *member);
  EXPECT_TRUE(inMember.Compile()) << "a member function searches its blueprint's scene";
  EXPECT_EQ(Listed(inMember.List()).size(), 1u);
}

TEST_F(BlueprintsOfClassNodes, TheExecVariantGoesOnAndEachNodeTypesItsOwnOutput) {
  std::shared_ptr<BluePrint> host;
  Node(nullptr, "Blue_9", &host);
  GetBlueprintsOfClass& find = Finder("get_all_blueprint_of_class", Value("Blue_7"), *host);
  const PinInfoMap& before = find.PinInfos(blueprint_defined::PIN_DATA_OUTPUT);
  // Copied before the compile, because compiling gives the node's output the type of the chosen
  // class and the check at the end needs the earlier type.
  const value::Value classType = before.at(1)->rtti;
  ASSERT_TRUE(find.Compile());
  EXPECT_EQ(find.Update(1), BlueNode::Branch(1));
  const PinInfoMap& own = find.PinInfos(blueprint_defined::PIN_DATA_OUTPUT);
  // Compares the pin info objects themselves. If the node shared the one of its class, compiling
  // it for "Blue_7" would change the output type of the other nodes of that class too.
  EXPECT_NE(own.at(1), finder->cls().Pins(blueprint_defined::PIN_DATA_OUTPUT).at(1))
      << "a pin info of its own";
  EXPECT_EQ(finder->cls().Pins(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti, classType)
      << "the class's untouched";
}

}  // namespace
}  // namespace glimmora::blueprint
