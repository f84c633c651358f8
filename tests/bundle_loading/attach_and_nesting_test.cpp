// Attach mode creates nodes inactive; a load started by a finish notification of the running load
// runs at once and gives the outer load its shared state back; the editor keys nodes by name.
#include <gtest/gtest.h>

#include "bundle_loading/loading_names.h"
#include "bundle_loading/need_pause.h"
#include "core/global_flags.h"
#include "loading_fixture.h"
#include "platform/corelib/log.h"

namespace glimmora::bundle_loading::test {
namespace {

TEST_F(Loading, DeactiveLoadsCreateTheNodesOfANodeBundleInactive) {
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr top = original->CreateNode(tamrixcore::CT_NODE);
  top->SetName("Top");
  tamrixcore::NodePtr child = original->CreateNode(tamrixcore::CT_NODE);
  child->SetName("Child");
  top->AttachNode(child);
  // One file serves both rounds below, so the way of loading is the only difference between them.
  const std::string path = WriteFile(Value(top), "prefab.bundle", SerializeMode::Prefab);
  tamrixcore::ScenePtr target = NewScene("target");

  for (bool deactive : {true, false}) {
    SCOPED_TRACE(deactive);
    std::vector<bool> activeAtCreation;
    // The pause hook doubles as a probe, since it is called after each created object. The filter
    // samples a node while it is still childless directly under the root, before later steps can
    // change its state.
    SetNeedPause([&] {
      // Every node of the target scene but its root, as it is right after the newest was made.
      for (const auto& node : target->AllNodes())
        if (node != target->GetRootNode() && node->GetChildrens().empty() &&
            node->GetParent() == target->GetRootNode())
          activeAtCreation.push_back(node->Active());
    });
    LoadResult result = deactive
                            ? loader.DeactiveDeserializeFromPath(path, DeserializeMode::Prefab, Value(target))
                            : loader.DeserializeFromPath(path, DeserializeMode::Prefab, Value(target));
    ASSERT_TRUE(result.ok());
    // Without this the loop below would pass on an empty list and prove nothing.
    ASSERT_FALSE(activeAtCreation.empty());
    for (bool active : activeAtCreation) EXPECT_EQ(active, !deactive);
    // Empties the target apart from its root; nodes left over from the first round would be
    // sampled again in the second.
    for (const auto& node : target->AllNodes())
      if (node != target->GetRootNode()) target->DeleteNode(node);
  }
}

TEST_F(Loading, ALoadStartedByAFinishNotificationRunsAndRestoresTheOuterState) {
  tamrixcore::ScenePtr original = NewScene("original");
  original->CreateNode(tamrixcore::CT_NODE)->SetName("Outer");
  // Written before "Part" is created, so the file holds "Outer" alone and "Part" can reach the
  // loaded scene through the inner load only.
  const std::string scenePath = WriteFile(Value(original), "outer.bundle");
  tamrixcore::NodePtr part = original->CreateNode(tamrixcore::CT_NODE);
  part->SetName("Part");
  TablePtr memory = system.SerializeToMemoryTable(Value(part));

  LoadResult inner;
  int notified = 0;
  loader.SetFinishNotifier([&](const Value& node) {
    ++notified;
    // The inner load and the scene's root send notifications too. Reacting to "Outer" alone keeps
    // the inner load from starting itself again without end.
    if (node.asHandleOf<tamrixcore::Node>()->GetName() != "Outer") return;
    // Taken before the inner load, which uses the same shared state; the two checks after it
    // compare scene and mode with what the outer load had set.
    const Value outerScene = system.CurrentScene;
    inner = loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, outerScene);
    EXPECT_EQ(system.CurrentScene, outerScene);
    EXPECT_EQ(system.CurrentDeserializeMode, DeserializeMode::Scene) << "the outer load's mode is back";
  });
  corelib::LogCapture log;
  LoadResult outer = loader.DeserializeFromPath(scenePath, DeserializeMode::Scene);
  ASSERT_TRUE(outer.ok());
  ASSERT_TRUE(inner.ok()) << "not refused: it is no overlap";
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "a load is under way"));
  auto scene = outer.scene.asHandleOf<tamrixcore::Scene>();
  // The inner load was given the outer scene as its target, so its node must end up under that
  // scene's root.
  EXPECT_TRUE(Child(scene->GetRootNode(), "Part"));
  EXPECT_GE(notified, 3) << "outer node, inner node and the scene's root";
}

TEST_F(Loading, TheEditorKeysANodeReadWithoutAKeyByItsName) {
  tamrixcore::ScenePtr original = NewScene("original");
  tamrixcore::NodePtr top = original->CreateNode(tamrixcore::CT_NODE);
  top->SetName("Keyless");
  TablePtr memory = system.SerializeToMemoryTable(Value(top));
  // Set after the table has been written, so the load alone runs as in the editor.
  SetFlag(kEditorFlag, Bool(true));
  corelib::LogCapture log;
  ASSERT_TRUE(
      loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(NewScene("target"))).ok());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "key is nil, use Name as key Keyless"));
}

TEST_F(Loading, TextNodesKeepTheirOwnMembers) {
  tamrixcore::ScenePtr original = NewScene("original");
  // The static cast is not checked at run time; it relies on CT_TEXT_NODE producing a TextNode.
  auto text = std::static_pointer_cast<tamrixcore::TextNode>(original->CreateNode(tamrixcore::CT_TEXT_NODE));
  text->SetName("Caption");
  text->Text = "hello";
  text->FontSize = 21;
  TablePtr memory = system.SerializeToMemoryTable(Value(text));
  LoadResult result =
      loader.DeserializeFromMemoryTable(memory, DeserializeMode::Prefab, Value(NewScene("target")));
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.nodes->length(), 1);
  // Node lists count from 1. The typed handle comes out empty if the node was restored as another
  // type, so the check that follows guards the two member reads.
  auto loaded = result.nodes->at(1).asHandleOf<tamrixcore::TextNode>();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Text, "hello");
  EXPECT_EQ(loaded->FontSize, 21);
}

}  // namespace
}  // namespace glimmora::bundle_loading::test
