// Blueprints are compiled all, then started only when every one compiled; the pause hook runs once
// per created object outside the editor, and a load run in a suspendable context spans host frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "blueprint_defined/bluedefined.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/need_pause.h"
#include "core/global_flags.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"
#include "platform/corelib/suspendable_context.h"
#include "platform/tamrixcore/script_component.h"
#include "test_classes.h"

namespace glimmora::bundle_loading::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
namespace bluedefined = glimmora::blueprint_defined;

// The key selects the slot under which the component finds its graph, and compiles decides whether
// that graph will compile or fail.
void GiveGraph(const tamrixcore::NodePtr& node, std::string_view key, const std::string& label,
               bool compiles) {
  auto component = std::static_pointer_cast<tamrixcore::BlueprintComponent>(
      node->CreateComponent(tamrixcore::CT_BLUEPRINT));
  component->AddInstance(key, Value(MakeGraph(label, compiles)));
}

// Root (scene graph) > P > C, and Q beside P; every node has a graph.
std::string WriteGraphScene(tamrixcore::ScenePtr scene, const std::string& failing,
                            const std::function<std::string(const Value&)>& write) {
  tamrixcore::NodePtr p = scene->CreateNode(tamrixcore::CT_NODE), c = scene->CreateNode(tamrixcore::CT_NODE),
                      q = scene->CreateNode(tamrixcore::CT_NODE);
  p->SetName("P");
  c->SetName("C");
  q->SetName("Q");
  p->AttachNode(c);
  // The node whose label equals failing gets a graph that does not compile. An empty failing
  // matches no label, so all three compile.
  for (const auto& [node, label] : {std::pair{p, "P"}, std::pair{c, "C"}, std::pair{q, "Q"}})
    GiveGraph(node, bluedefined::BlueprintInstanceKey, label, failing != label);
  // The scene's graph sits on the root node under its own key and compiles in every test, so a
  // missing scene entry means that it was not attempted.
  GiveGraph(scene->GetRootNode(), bluedefined::SceneInstanceKey, "scene", true);
  return write(Value(scene));
}

class Blueprints : public Loading {
 protected:
  void SetUp() override {
    Loading::SetUp();
    // Both lists live outside the fixture, so names left by an earlier test would otherwise be
    // counted here.
    Compiled().clear();
    Ran().clear();
  }
  std::string Write(const std::string& failing) {
    return WriteGraphScene(NewScene("original"), failing,
                           [this](const Value& scene) { return WriteFile(scene, "graphs.bundle"); });
  }
};

TEST_F(Blueprints, AllCompiledRunChildrenFirstAndTheSceneBlueprintLast) {
  const std::string path = Write("");
  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  // Three node graphs and the scene graph make four; the scene's must come last because it is
  // compiled only after all node graphs succeeded.
  ASSERT_EQ(Compiled().size(), 4u);
  EXPECT_EQ(Compiled().back(), "scene");
  ASSERT_EQ(Ran().size(), 4u);
  // The run follows the node list: every node before its parent.
  std::vector<std::string> expected;
  // Each label equals its node's name, so the list of loaded nodes gives the expected run order.
  // With "scene" added it has to match four runs, hence the root is not in that list.
  for (std::int64_t i = 1; i <= result.nodes->length(); ++i)
    expected.push_back(result.nodes->at(i).asHandleOf<tamrixcore::Node>()->GetName());
  expected.push_back("scene");
  EXPECT_EQ(Ran(), expected);
  const auto c = std::find(Ran().begin(), Ran().end(), "C"), p = std::find(Ran().begin(), Ran().end(), "P");
  // Compares positions in the run: the child C comes before its parent P. Q is a sibling, and its
  // place is left open here.
  EXPECT_LT(c, p);
}

TEST_F(Blueprints, OneFailureStopsEveryGraphOfTheLoad) {
  const std::string path = Write("C");
  LogCapture log;
  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok()) << "the loaded objects stay";
  // The failure of C does not cut the pass short; the remaining node graphs are still compiled, so
  // one load reports all broken graphs. The run phase is then skipped as a whole.
  EXPECT_EQ(Compiled().size(), 3u) << "all three node graphs are compiled, the scene graph is not";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[_DoCompileWork] node C bluecomp compile fail"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "---blue compile fail---"));
  EXPECT_TRUE(Ran().empty());
}

TEST_F(Blueprints, ABlueprintComponentWithoutAGraphIsReportedAndTheLoadGoesOn) {
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr empty = original->CreateNode(tamrixcore::CT_NODE);
  empty->SetName("Empty");
  // The component exists but gets no instance, which is a warning and not a compile failure.
  empty->CreateComponent(tamrixcore::CT_BLUEPRINT);
  const std::string path = WriteFile(Value(original), "empty.bundle");
  LogCapture log;
  EXPECT_TRUE(loader.DeserializeFromPath(path, DeserializeMode::Scene).ok());
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "[_DoCompileWork] node Empty bluecomp do NOT contain blueprint"));
}

TEST_F(Blueprints, TheEditorNeitherCompilesNorRunsNorPauses) {
  const std::string path = Write("");
  // The file is written first, so the flag affects the load and not the way the scene was stored.
  SetFlag(kEditorFlag, Bool(true));
  LogCapture log;
  LoadResult result = loader.DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(Compiled().empty());
  EXPECT_TRUE(Ran().empty());
  EXPECT_EQ(pauses, 0) << "no pause in the editor";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scene Deserialization inactive RootNode first "));
}

TEST_F(Loading, OnePausePerCreatedObjectOutsideTheEditor) {
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr top = original->CreateNode(tamrixcore::CT_NODE);
  top->SetName("Top");
  for (const char* name : {"x", "y"}) {
    tamrixcore::NodePtr child = original->CreateNode(tamrixcore::CT_NODE);
    child->SetName(name);
    top->AttachNode(child);
  }
  top->CreateComponent(tamrixcore::CT_LIGHT);
  TablePtr memory = system.SerializeToMemoryTable(Value(top));
  tamrixcore::ScenePtr target = NewScene("target");

  LoadResult result = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.nodes->length(), 3);
  // Top, x and y are three nodes, and the light is the one component: four objects, four pauses.
  EXPECT_EQ(pauses, 4) << "three nodes and a component";

  // The counter runs on across loads and has to be cleared. The same table is loaded a second time
  // into the same target, so a load must leave its input usable.
  pauses = 0;
  SetFlag(kEditorFlag, Bool(true));
  ASSERT_TRUE(loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target)).ok());
  EXPECT_EQ(pauses, 0);
}

TEST_F(Loading, AHostLoopRunsFramesBetweenTheObjectsOfOneLoad) {
  tamrixcore::ScenePtr original = NewScene("original");
  for (int i = 0; i < 5; ++i) original->CreateNode(tamrixcore::CT_NODE)->SetName("n" + std::to_string(i));
  const std::string path = WriteFile(Value(original), "five.bundle");
  tamrixcore::ScenePtr target = NewScene("target");
  SetNeedPause({});  // the host's default: pause the context the load runs in

  LoadResult result;
  // The load does not begin here but at the first Resume. It writes to result by reference, so
  // result is declared first and outlives the context.
  corelib::SuspendableContext load(
      [&] { result = loader.DeserializeFromPath(path, DeserializeMode::Scene, Value(target)); });
  std::vector<std::size_t> nodesSeenPerFrame;
  bool refusedWhilePaused = false;
  int frames = 0;
  // Resume returns true when the load has paused and false when it has ended, so frames counts the
  // pauses and leaves out the final call.
  while (load.Resume()) {
    ++frames;
    // The frame: the scene updates while the load waits.
    target->OnUpdate(1.0 / 30);
    nodesSeenPerFrame.push_back(target->GetRootNode()->GetChildrens().size());
    // A second load is tried from the host's side while the first is suspended. It must fail at
    // once with an error instead of waiting or mixing its nodes into the first.
    if (frames == 2) {
      LogCapture log;
      EXPECT_TRUE(loader.Loading());
      EXPECT_FALSE(loader.DeserializeFromPath(path, DeserializeMode::Scene, Value(target)).ok());
      refusedWhilePaused = log.Contains(LogLevel::Error, "a load is under way");
    }
    // Stops the test if the load keeps pausing without making progress.
    ASSERT_LT(frames, 100);
  }
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.nodes->length(), 5);
  // One frame after every created object: the two maps of the stored root node, then each node.
  EXPECT_EQ(frames, 7);
  // The first two pauses follow the maps of the root, when no node exists yet. Each later pause
  // comes right after a node was made, so the frames see 1 to 5 children.
  EXPECT_EQ(nodesSeenPerFrame, (std::vector<std::size_t>{0, 0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(refusedWhilePaused) << "loads never overlap";
  EXPECT_FALSE(loader.Loading());
  // Once the first has ended, the next load goes through.
  EXPECT_TRUE(loader.DeserializeFromPath(path, DeserializeMode::Prefab, Value(target)).ok());
}

}  // namespace
}  // namespace glimmora::bundle_loading::test

namespace glimmora::bundle_loading::test {
namespace {

// About the deepest tree a bundle can hold (the decoder's verifier stops near 510 nested entries),
// loaded inside a context: the context's stack holds it.
TEST_F(Loading, TheDeepestStorableTreeLoadsInsideAContext) {
  TablePtr top;
  TablePtr inner;
  // Builds the tree from the outside in: inner is the children table of the previous node, and
  // each new node is hung into it. The first node has no parent table and is kept as top.
  for (int depth = 0; depth < 500; ++depth) {
    TablePtr children = Table::Make();
    children->rawset("__typename", Value("table"));
    TablePtr node = Table::Make();
    node->rawset("__typename", Value("Node"));
    node->rawset("Version", Num(2));
    node->rawset("Name", Value("d" + std::to_string(depth)));
    node->rawset("ChildNodes", Value(children));
    if (inner) inner->rawset("child", Value(node));
    if (!top) top = node;
    inner = children;
  }
  // Assembles by hand what SerializeToMemoryTable would return for a node: a list with one record
  // that carries version, type name and attributes.
  TablePtr memory = Table::List({Value(Table::Make())});
  memory->at(1).asTable()->rawset("version", Int(2));
  memory->at(1).asTable()->rawset("typename", Value("Node"));
  memory->at(1).asTable()->rawset("attributes", Value(top));
  tamrixcore::ScenePtr target = NewScene("target");
  LoadResult result;
  corelib::SuspendableContext load(
      [&] { result = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(target)); });
  // Resumes until the load ends, however often it pauses; the number of pauses does not matter
  // here.
  while (load.Resume()) {
  }
  ASSERT_TRUE(result.ok());
  // The result lists nodes of all levels, not just the top one, so the count shows that the
  // recursion reached the innermost node.
  EXPECT_EQ(result.nodes->length(), 500);
}

}  // namespace
}  // namespace glimmora::bundle_loading::test

namespace glimmora::bundle_loading::test {
namespace {

TEST_F(Loading, AbandoningAPausedLoadEndsIt) {
  tamrixcore::ScenePtr original = NewScene("original");
  for (int i = 0; i < 3; ++i) original->CreateNode(tamrixcore::CT_NODE)->SetName("n" + std::to_string(i));
  const std::string path = WriteFile(Value(original), "three.bundle");
  tamrixcore::ScenePtr target = NewScene("target");
  // The default hook is needed here: it suspends the surrounding context, which leaves the load
  // half done between two calls of Resume.
  SetNeedPause({});
  {
    corelib::SuspendableContext load(
        [&] { loader.DeserializeFromPath(path, DeserializeMode::Scene, Value(target)); });
    EXPECT_TRUE(load.Resume());
    // After two steps the load is still in its middle. The end of the block destroys the context,
    // which unwinds the suspended stack and so runs the load's own clean-up.
    EXPECT_TRUE(load.Resume());
    EXPECT_TRUE(loader.Loading());
  }
  EXPECT_FALSE(loader.Loading()) << "the unwound load gave the loader back";
  // This load runs outside a context. The default hook is still set but has nothing to suspend, so
  // the call goes through to its end.
  EXPECT_TRUE(loader.DeserializeFromPath(path, DeserializeMode::Prefab, Value(target)).ok());
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
