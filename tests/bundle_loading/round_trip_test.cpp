// A scene written by the bundle writer and read back by the loader: names, layers, components,
// references and script members come back, in a new scene whose root waits inactive.
#include <gtest/gtest.h>

#include "bundle_loading/loading_names.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "loading_fixture.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "test_classes.h"
#include "value/class_table.h"

namespace glimmora::bundle_loading::test {
namespace {

// Builds a small scene, stores it, loads it again and compares the outcome with the objects it
// came from. The tests take one of two ways: WriteFile and DeserializeFromPath for a bundle file,
// or SerializeToMemoryTable and DeserializeFromMemoryTable for a table in memory. The handles kept
// here let a test tell a loaded object from its source, which is still alive beside it. Scene mode
// brings the stored ids back while Prefab mode gives new ones, so the id checks turn round with
// the mode. The node list of a result puts children before parents and leaves out the scene's
// root.
struct Original {
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr a, b;
  TablePtr behaviour;
};

// Makes the tree World > A > B, with a light on World and a script on A whose "target" is B. World
// is the root the scene already has, so it is renamed, not created.
Original BuildScene(tamrixcore::ScenePtr scene) {
  Original o{scene, nullptr, nullptr, nullptr};
  scene->SetSequence(3);
  tamrixcore::NodePtr root = scene->GetRootNode();
  root->SetName("World");
  root->SetLayer(4);
  root->CreateComponent(tamrixcore::CT_LIGHT);
  root->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT)->SetIntensity(2.5f);
  o.a = scene->CreateNode(tamrixcore::CT_NODE);
  o.a->SetName("A");
  // Only the highest bit is set. That value does not fit a signed 64-bit integer, so a layer that
  // passed through a signed or narrower type would not come back equal.
  o.a->SetLayer(std::uint64_t{1} << 63);
  o.b = scene->CreateNode(tamrixcore::CT_NODE);
  o.b->SetName("B");
  // A created node stands under the root at first; this moves B below A, while A stays where it
  // is.
  o.a->AttachNode(o.b);
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(o.a->CreateComponent(tamrixcore::CT_SCRIPT));
  o.behaviour = Construct(BehaviourClass());
  // A fixed id lets the test compare the loaded behaviour's id with a literal.
  SetStaticID(*o.behaviour, Value("behaviour-id"));
  SetScriptValue(Value(o.behaviour), "speed", Num(1.5));
  SetScriptValue(Value(o.behaviour), "label", Value("fast"));
  // B must exist by now, as the member refers to the node itself. This link runs from a script
  // object to a node, so loading has to find the new B for it.
  SetScriptValue(Value(o.behaviour), "target", Value(o.b));
  script->AddInstance("scrs:behaviours/mover", Value(o.behaviour));
  return o;
}

TEST_F(Loading, SceneWrittenAndLoadedBackKeepsItsTree) {
  Original o = BuildScene(NewScene("original"));
  const std::string path = WriteFile(Value(o.scene), "scene.bundle");
  // Counted after the source scene was made, so one more afterwards means exactly the loaded
  // scene.
  const std::size_t scenesBefore = SceneCount();

  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto scene = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(scene);
  EXPECT_NE(scene, o.scene);
  EXPECT_EQ(SceneCount(), scenesBefore + 1);
  EXPECT_EQ(scene->GetName(), "original") << "the stored name comes back";
  EXPECT_EQ(scene->GetSequence(), 3) << "the scene's own members are read";
  EXPECT_EQ(scene->GetStaticID(), o.scene->GetStaticID()) << "Scene mode takes the stored ids";

  tamrixcore::NodePtr root = scene->GetRootNode();
  EXPECT_FALSE(root->Active()) << "a new scene's root waits for its caller";
  EXPECT_EQ(root->GetName(), "World");
  EXPECT_EQ(root->Layer(), 4u);
  auto light = root->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT);
  ASSERT_TRUE(light) << "the root node's components are made on it";
  EXPECT_FLOAT_EQ(light->GetIntensity(), 2.5f);

  tamrixcore::NodePtr a = Child(root, "A");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Layer(), std::uint64_t{1} << 63) << "all 64 bits of a layer mask";
  EXPECT_EQ(a->GetStaticID(), o.a->GetStaticID());
  tamrixcore::NodePtr b = Child(a, "B");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetParent(), a);

  auto script = a->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(script);
  TablePtr behaviour = script->Instances()->rawget("scrs:behaviours/mover").asTable();
  ASSERT_TRUE(behaviour);
  EXPECT_NE(behaviour, o.behaviour);
  EXPECT_TRUE(IsType(*behaviour, BehaviourClass()));
  EXPECT_EQ(GetScriptValue(Value(behaviour), "speed"), Num(1.5));
  EXPECT_EQ(GetScriptValue(Value(behaviour), "label"), Value("fast"));
  // This b was reached by walking down the loaded tree, so a reference still pointing to the
  // source's B would fail.
  EXPECT_EQ(behaviour->get("target"), Value(b)) << "the reference points to the loaded node";
  EXPECT_EQ(GetStaticID(*behaviour), Value("behaviour-id"));

  // Two entries stand for A and B; World, though loaded, is not among them.
  ASSERT_EQ(result.nodes->length(), 2);
  EXPECT_EQ(result.nodes->at(1), Value(b)) << "children stand before their parents";
  EXPECT_EQ(result.nodes->at(2), Value(a));
}

TEST_F(Loading, LoadIntoAGivenSceneReusesItAndLeavesItsRootActive) {
  Original o = BuildScene(NewScene("original"));
  const std::string path = WriteFile(Value(o.scene), "scene.bundle");
  // The target is made before the scenes are counted, so the count must not change at all during
  // the load.
  tamrixcore::ScenePtr target = NewScene("target");
  const std::size_t scenesBefore = SceneCount();

  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene, Value(target));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.scene, Value(target));
  EXPECT_EQ(SceneCount(), scenesBefore) << "no new scene";
  // The root stays active here because the load did not create the scene, unlike in the test
  // above.
  EXPECT_TRUE(target->GetRootNode()->Active());
  EXPECT_EQ(target->GetRootNode()->GetName(), "World");
  EXPECT_TRUE(Child(Child(target->GetRootNode(), "A"), "B"));
}

TEST_F(Loading, PrefabModeGivesFreshIdsAndRemapsReferencesInsideTheCopy) {
  Original o = BuildScene(NewScene("original"));
  // Only A is handed over, so the table holds A and what hangs below it, without World.
  TablePtr memory = system.SerializeToMemoryTable(Value(o.a));
  ASSERT_TRUE(memory);
  tamrixcore::ScenePtr target = NewScene("target");

  std::vector<tamrixcore::NodePtr> copies;
  // The same table is loaded twice into the same scene. The second round would fail if the first
  // load had used up the table, or if references were bound to the first copy.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    LoadResult result = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.nodes->length(), 2);
    // With children first, the list is B, A, so the top node is at position 2, counted from 1.
    auto top = result.nodes->at(2).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(top) << "the copy's top node is the last entry";
    EXPECT_EQ(top->GetName(), "A");
    EXPECT_EQ(top->GetParent(), target->GetRootNode());
    EXPECT_NE(top->GetStaticID(), o.a->GetStaticID()) << "fresh ids in Prefab mode";
    tamrixcore::NodePtr b = Child(top, "B");
    ASSERT_TRUE(b);
    EXPECT_NE(b->GetStaticID(), o.b->GetStaticID());
    auto script = top->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
    ASSERT_TRUE(script);
    TablePtr behaviour = script->Instances()->rawget("scrs:behaviours/mover").asTable();
    ASSERT_TRUE(behaviour);
    EXPECT_EQ(behaviour->get("target"), Value(b)) << "the copy's reference points into the copy";
    copies.push_back(top);
  }
  EXPECT_NE(copies[0], copies[1]);
}

TEST_F(Loading, FinishNotificationsRunChildrenFirstAndTheRootLastInSceneModeOnly) {
  Original o = BuildScene(NewScene("original"));
  const std::string scenePath = WriteFile(Value(o.scene), "scene.bundle");
  const std::string nodePath = WriteFile(Value(o.a), "node.bundle", SerializeMode::Prefab);
  std::vector<std::string> order;
  // The notifier keeps a reference to the local list, so order must live as long as loads run with
  // this notifier set.
  loader.SetFinishNotifier(
      [&](const Value& node) { order.push_back(node.asHandleOf<tamrixcore::Node>()->GetName()); });

  ASSERT_TRUE(loader.DeserializeFromPath(scenePath, DeserializeMode::Scene).ok());
  // World is notified last even though it does not appear in the result's node list.
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "World"}));
  order.clear();
  ASSERT_TRUE(loader.DeserializeFromPath(nodePath, DeserializeMode::Prefab, Value(NewScene("target"))).ok());
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A"})) << "no root notification in Prefab mode";
}

TEST_F(Loading, WithoutANotifierANodeRunsTheLoadFinishedHooksOfItsComponents) {
  Original o = BuildScene(NewScene("original"));
  const std::string path = WriteFile(Value(o.scene), "scene.bundle");
  // The hook stays registered with the runtime after this test ends, so it reaches the list
  // through a static pointer that can be set to null, and captures nothing.
  static std::vector<std::string>* seen = nullptr;
  std::vector<std::string> hooks;
  seen = &hooks;
  // Only the address of this variable matters: it is the key by which Once tells whether this
  // runtime already has the hook. A second registration would enter each name twice.
  static const char registered = 0;
  if (runtime::Current().Once(&registered))
    [] {
      runtime::Current().Get<BundleSystem>().OnDeserializeFinished(
          "ScriptComponent", [](const Value& component, const Value&) {
            if (seen)
              seen->push_back(component.asHandleOf<tamrixcore::IComponent>()->GetHostNode()->GetName());
          });
    }();
  ASSERT_TRUE(loader.DeserializeFromPath(path, DeserializeMode::Scene).ok());
  // A is the only node with a script component, so World's light adds no entry.
  EXPECT_EQ(hooks, (std::vector<std::string>{"A"}));
  // The list is about to go out of scope, and the hook skips a null pointer.
  seen = nullptr;
}

TEST_F(Loading, AListOfReferencesComesBackToItsOwnerFromTheMemoryForm) {
  static const char clsKey = 0;
  // The class is kept per runtime under the address of clsKey and built on first use, because its
  // member type is taken from that runtime's class table.
  const ClassPtr& cls = runtime::Current().Local<ClassPtr>(&clsKey, [] {
    const auto& t = types::ScriptTypes();
    ClassPtr c = Extend(ObjectClass(), "ListHolder");
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    MemberRegister(c, "targets", Value(Construct(t.ReferenceArrayType, {nodeType})));
    return c;
  });
  tamrixcore::ScenePtr scene = NewScene("original");
  tamrixcore::NodePtr top = scene->CreateNode(tamrixcore::CT_NODE);
  top->SetName("Top");
  std::vector<tamrixcore::NodePtr> children;
  for (const char* name : {"C1", "C2", "C3"}) {
    children.push_back(scene->CreateNode(tamrixcore::CT_NODE));
    children.back()->SetName(name);
    top->AttachNode(children.back());
  }
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(top->CreateComponent(tamrixcore::CT_SCRIPT));
  TablePtr holder = Construct(cls);
  SetStaticID(*holder, Value("holder-id"));
  // The order C3, C1, C2 differs on purpose from the order of the children, so a list rebuilt from
  // the tree would not pass.
  holder->set("targets", Value(Table::List({Value(children[2]), Value(children[0]), Value(children[1])})));
  script->AddInstance("scrs:behaviours/holder", Value(holder));

  TablePtr memory = system.SerializeToMemoryTable(Value(top));
  ASSERT_TRUE(memory);
  tamrixcore::ScenePtr target = NewScene("target");
  LoadResult result = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target));
  ASSERT_TRUE(result.ok());
  tamrixcore::NodePtr copy = Child(target->GetRootNode(), "Top");
  ASSERT_TRUE(copy);
  auto copiedScript = copy->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_TRUE(copiedScript);
  TablePtr loaded = copiedScript->Instances()->rawget("scrs:behaviours/holder").asTable();
  ASSERT_TRUE(loaded);
  TablePtr targets = loaded->get("targets").asTable();
  ASSERT_TRUE(targets) << "the list is handed back to its owner";
  ASSERT_EQ(targets->length(), 3);
  // The loaded list counts from 1 and this array from 0, hence order[i - 1]: position 1 must hold
  // C3.
  const char* order[] = {"C3", "C1", "C2"};
  for (std::int64_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    auto node = targets->at(i).asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName(), order[i - 1]);
    EXPECT_EQ(node->GetParent(), copy) << "the reference points into the copy";
  }
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
