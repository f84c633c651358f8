// The background, stylish-filter and makeup entries reaching the editor-scene managers of their
// layers: an editor-made background set and removed, a stylish filter loaded, hidden and unloaded,
// and makeup by type with its strength, the makeup loader taking what the editor manager does not
// hold.
#include <gtest/gtest.h>

#include "../scene_package.h"
#include "entries_fixture.h"
#include "render/nodes/default_scene.h"
#include "scenefx/background_manager.h"
#include "scenefx/editor_makeup_manager.h"
#include "scenefx/editor_stylish_manager.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::StartedEntryTest;
using scene_testing::WriteScenePackage;

class LayerSceneEntries : public StartedEntryTest {
 protected:
  // Nodes already released are passed over, so nullptr means that no live marker is left, even if
  // the scene still lists a released one.
  tamrixcore::NodePtr Marker() const {
    for (const tamrixcore::NodePtr& node : render::GetDefaultScene()->AllNodes())
      if (!node->isReleased() && node->GetName() == "marker") return node;
    return nullptr;
  }
  runtime::Runtime& rt = runtime::Current();
  // Must stay declared above `package` and `none`: members are initialised in declaration order,
  // and both of them write into this folder.
  testing::TempDir dir;
  std::string package = WriteScenePackage(dir / "package");
  std::string none = dir.Write("none/config.json", R"({"other": 1})");
};

TEST_F(LayerSceneEntries, ABackgroundIsSetAndRemovedThroughTheBackgroundManager) {
  CameraEntry& main = Start();
  auto& background = rt.Get<scenefx::BackgroundManager>();
  // The config in `none` has no `scene` key, so the entry refuses it, and the null scene checked
  // below shows that the refusal left nothing half loaded.
  EXPECT_EQ(Call("SetBackground", {value::Value(none)}), value::Bool(false));
  EXPECT_TRUE(log.Contains("SetBackground failed: scene not found"));
  EXPECT_EQ(background.scene().scene, nullptr);

  EXPECT_EQ(Call("SetBackground", {value::Value(package)}), value::Bool(true));
  ASSERT_NE(background.scene().scene, nullptr);
  EXPECT_EQ(background.resourceType(), 5);
  EXPECT_NE(background.scene().index, nullptr) << "inserted after the Background layer";
  EXPECT_TRUE(main.State().isbackground);
  // One frame runs with the background on, so the removal starts from a scene that has been
  // through an update, not one that was just loaded.
  main.SyncUpdate();
  EXPECT_EQ(Call("RemoveBackground"), value::Bool(true));
  EXPECT_EQ(Marker(), nullptr);
  EXPECT_FALSE(LayerOn("Background"));
  // Nothing is left to remove, so the second call answers false instead of repeating the success.
  EXPECT_EQ(Call("RemoveBackground"), value::Bool(false));
}

TEST_F(LayerSceneEntries, AStylishFilterIsLoadedShownAndUnloadedThroughTheStylishManager) {
  Start();
  auto& stylish = rt.Get<scenefx::EditorStyishManager>();
  EXPECT_EQ(Call("LoadStylishFilter", {value::Value(package)}), value::Bool(true));
  ASSERT_NE(stylish.scene(), nullptr);
  EXPECT_TRUE(LayerOn("Stylish"));
  // Fetched once and read after both calls, so the checks follow one node being hidden and shown
  // again, not a reloaded copy.
  const auto render = Marker()->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(false)}), value::Bool(true));
  EXPECT_FALSE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(Call("SetShowStylishFilter", {value::Bool(true)}), value::Bool(true));
  EXPECT_TRUE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  entry->SyncUpdate();
  EXPECT_EQ(Call("UnloadStylishFilter"), value::Bool(true));
  EXPECT_EQ(stylish.scene(), nullptr);
  EXPECT_EQ(Marker(), nullptr);
  EXPECT_FALSE(LayerOn("Stylish"));
}

TEST_F(LayerSceneEntries, MakeupByTypeReachesTheEditorMakeupManager) {
  CameraEntry& main = Start();
  auto& makeup = rt.Get<scenefx::EditorMakeupManager>();
  EXPECT_EQ(Call("SetMakeupForType", {value::Int(5), value::Value(package)}), value::Bool(true));
  EXPECT_EQ(makeup.counter(), 1);
  EXPECT_TRUE(main.State().isedimakeup);
  EXPECT_EQ(Call("SetStrengthForType", {value::Int(5), value::Num(0.25)}), value::Bool(true));
  const value::Value strength = Call("GetMakeupStrengthByType", {value::Int(5)});
  ASSERT_TRUE(strength.asNumber());
  EXPECT_NEAR(*strength.asNumber(), 0.25, 1e-6);
  // CallEntry gives the raw result list. For a type the editor manager does not hold it is empty,
  // which a caller can tell apart from a strength of 0.
  EXPECT_TRUE(entry->CallEntry("GetMakeupStrengthByType", {value::Int(1)})->empty()) << "not held";
  // Type 1 was never loaded, yet the answer is true: a strength the editor manager does not take
  // is passed on instead of being reported as a failure.
  EXPECT_EQ(Call("SetStrengthForType", {value::Int(1), value::Num(0.5)}), value::Bool(true))
      << "the makeup loader's turn";
  main.SyncUpdate();
  EXPECT_EQ(Call("RemoveMakeupByType", {value::Int(5)}), value::Bool(true));
  // Type 5 was the one makeup loaded, so removing it empties the manager, and the state flag and
  // the layer have to go off with it.
  EXPECT_FALSE(makeup.IsExistMakeup());
  EXPECT_FALSE(main.State().isedimakeup);
  EXPECT_FALSE(LayerOn("EditorMakeUp"));
}

}  // namespace
}  // namespace glimmora::camera
