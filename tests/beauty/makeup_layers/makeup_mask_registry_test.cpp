// The makeup layers' shared mask objects on the scene manager: holders by scene key, published for
// the default scene (every scene in the editor build), and the holder's reference count.
#include <gtest/gtest.h>

#include "beauty/makeup_layers/makeup_mask_registry.h"
#include "engine/scene/scene_manager_extension.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::beauty {
namespace {

// Checks the registry that files makeup mask holders in the scene manager's tables, and the
// reference-counted holder itself. The registry finds a holder by kind and scene key and, for a
// scene that publishes, also writes it into a manager value that the frame step reads. The holder
// counts its users and deletes its node on the release that leaves none. A holder made directly
// starts at zero, so a user has to take a reference before giving one back.
engine::SceneManagerExtension& Manager() {
  return runtime::Current().Get<engine::SceneManagerExtension>();
}

bool Alive(const tamrixcore::NodePtr& node) {
  return node && !node->isReleased();
}

TEST(MakeupMaskRegistry, EachKindIsKeptPerSceneAndOnlyTheDefaultScenePublishes) {
  MakeupMaskRegistry registry(Manager(), glimmora::testing::Classes());
  const tamrixcore::ScenePtr main = render::GetDefaultScene();
  const tamrixcore::ScenePtr other = tamrixcore::Scene::Make("other");
  // Outside the editor the key is the scene's static id, so two scenes never meet in one entry.
  EXPECT_EQ(registry.SceneKey(main), value::Value(main->GetStaticID()));
  EXPECT_FALSE(registry.CheckMakeupMask(main, NODE_LEFT_IRIS));

  // Pointers to members let one loop body serve the three kinds: each row ties a kind to the table
  // it is filed in and to the value it is published as.
  const struct {
    std::int64_t kind;
    value::TablePtr engine::SceneManagerExtension::*table;
    value::Value engine::SceneManagerExtension::*published;
  } kinds[] = {
      {NODE_RIGHT_IRIS, &engine::SceneManagerExtension::makeupMaskIrisRArrays,
       &engine::SceneManagerExtension::makeup_mark_irisR},
      {NODE_LEFT_IRIS, &engine::SceneManagerExtension::makeupMaskIrisLArrays,
       &engine::SceneManagerExtension::makeup_mark_irisL},
      {NODE_CAMERA, &engine::SceneManagerExtension::makeupMaskCamArrays,
       &engine::SceneManagerExtension::makeup_maskcam},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const MakeupRefObjPtr mainHolder =
        registry.CreateMakeupMask(main, main->CreateNode(tamrixcore::CT_NODE), k.kind);
    // Made after the default scene's holder, so if this scene published too, it would overwrite
    // the value and the check below would notice.
    const MakeupRefObjPtr otherHolder =
        registry.CreateMakeupMask(other, other->CreateNode(tamrixcore::CT_NODE), k.kind);
    ASSERT_TRUE(Manager().*k.table);
    EXPECT_EQ((Manager().*k.table)->rawget(value::Value(main->GetStaticID())), value::Value(mainHolder));
    EXPECT_EQ(registry.GetMakeupMask(other, k.kind), otherHolder);
    EXPECT_EQ(Manager().*k.published, value::Value(mainHolder)) << "the other scene does not publish";

    // The other scene goes first: removing its entry must leave the published value alone, because
    // that belongs to the default scene's holder.
    registry.DestroyMakeupMask(other, k.kind);
    EXPECT_FALSE(registry.CheckMakeupMask(other, k.kind));
    EXPECT_EQ(Manager().*k.published, value::Value(mainHolder));
    registry.DestroyMakeupMask(main, k.kind);
    EXPECT_TRUE((Manager().*k.published).isNil());
  }
}

TEST(MakeupMaskRegistry, OtherKindsDoNothing) {
  MakeupMaskRegistry registry(Manager(), glimmora::testing::Classes());
  const tamrixcore::ScenePtr main = render::GetDefaultScene();
  // A real scene and node are passed, so only the kind can be the reason for the null result.
  EXPECT_FALSE(registry.CreateMakeupMask(main, main->CreateNode(tamrixcore::CT_NODE), 4));
  EXPECT_FALSE(registry.CheckMakeupMask(main, 0));
  EXPECT_FALSE(registry.GetMakeupMask(main, 4));
  registry.DestroyMakeupMask(main, 4);
  // Even the table has not been made, so an unknown kind leaves no trace on the manager.
  EXPECT_FALSE(Manager().makeupMaskIrisLArrays);
}

TEST(MakeupMaskRegistry, TheEditorsScenesShareKeyZeroAndPublish) {
  Manager().Reset();
  Manager().Install(true);
  MakeupMaskRegistry registry(Manager(), glimmora::testing::Classes());
  const tamrixcore::ScenePtr edit = tamrixcore::Scene::Make("edit");
  const tamrixcore::ScenePtr preview = tamrixcore::Scene::Make("preview");
  EXPECT_EQ(registry.SceneKey(edit), value::Int(0));
  const MakeupRefObjPtr holder =
      registry.CreateMakeupMask(edit, edit->CreateNode(tamrixcore::CT_NODE), NODE_LEFT_IRIS);
  // Nothing was created for the preview scene. It finds the edit scene's holder because both
  // scenes map to key 0.
  EXPECT_EQ(registry.GetMakeupMask(preview, NODE_LEFT_IRIS), holder) << "one entry for both scenes";
  // Neither scene is the default one, yet the holder is published, unlike outside the editor.
  EXPECT_EQ(Manager().makeup_mark_irisL, value::Value(holder));
  EXPECT_EQ(Manager().makeupMaskIrisLArrays->rawget(value::Int(0)), value::Value(holder));
}

TEST(MakeupRefObj, TheReleaseThatLeavesNoUserDeletesTheNode) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("masks");
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  const MakeupRefObjPtr holder = MakeupRefObj::Make(glimmora::testing::Classes(), scene, node);
  EXPECT_EQ(holder->refcnt(), 0);
  EXPECT_EQ(holder->GetReference(), 1);
  EXPECT_EQ(holder->GetReference(), 2);
  // From 2 to 1 answers false and keeps the node; the next release, from 1 to 0, answers true and
  // deletes it.
  EXPECT_EQ(holder->ReleaseReference(), false);
  EXPECT_TRUE(Alive(node));
  EXPECT_EQ(holder->ReleaseReference(), true);
  EXPECT_FALSE(Alive(node));
  EXPECT_EQ(holder->refcnt(), 0);
  // The holder goes on pointing at the released node, so whoever fetches it has to check
  // isReleased and not just null.
  EXPECT_EQ(holder->GetRefObj(), node);
}

TEST(MakeupRefObj, ACountAlreadyZeroDeletesOnTheNextReleaseAndSaysSoAgain) {
  const tamrixcore::ScenePtr scene = tamrixcore::Scene::Make("masks");
  const tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  const MakeupRefObjPtr holder = MakeupRefObj::Make(glimmora::testing::Classes(), scene, node);
  // No reference was ever taken. The count stays at 0 instead of turning negative, and the release
  // answers true as if the last user had left.
  EXPECT_EQ(holder->ReleaseReference(), true);
  EXPECT_FALSE(Alive(node));
  // Releasing again after the node is gone repeats the same answer and does no further harm to the
  // count.
  EXPECT_EQ(holder->ReleaseReference(), true);
  EXPECT_EQ(holder->refcnt(), 0);
}

TEST(MakeupRefObj, AHolderWithoutANodeCountsNothing) {
  const MakeupRefObjPtr holder =
      MakeupRefObj::Make(glimmora::testing::Classes(), tamrixcore::Scene::Make("masks"), nullptr);
  // With a null node there is nothing to count: taking a reference gives no number, which a script
  // sees as nil.
  EXPECT_FALSE(holder->GetReference());
  EXPECT_FALSE(holder->ReleaseReference());
  EXPECT_EQ(holder->refcnt(), 0);
  // Scripts reach it by its operations, as the frame step does with GetRefObj.
  EXPECT_TRUE(core::CallMethod(value::Value(holder), "GetReference").front().isNil());
}

TEST(MakeupRefObj, TheFrameStepUpdatesThePublishedIrisNodesByTheirHolders) {
  MakeupMaskRegistry registry(Manager(), glimmora::testing::Classes());
  const tamrixcore::ScenePtr main = render::GetDefaultScene();
  const tamrixcore::NodePtr node = main->CreateNode(tamrixcore::CT_NODE);
  const MakeupRefObjPtr holder = registry.CreateMakeupMask(main, node, NODE_RIGHT_IRIS);
  // The frame step reaches the node the same way, by name through the published holder; publishing
  // the bare node would break that call.
  EXPECT_EQ(core::CallMethod(Manager().makeup_mark_irisR, "GetRefObj").front(), value::Value(node));
  Manager().UpdateMakeupMask(0.03);  // reaches the node through the holder without a fault
  EXPECT_TRUE(Alive(node));
}

}  // namespace
}  // namespace glimmora::beauty
