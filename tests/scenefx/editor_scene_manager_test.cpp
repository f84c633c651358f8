// The editor-scene manager: packages read straight into new scenes, stages read hidden and shown
// later, the numbered list, unloading by path, the current scene switched off, the frame update and
// the release.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/physics_world.h"
#include "scenefx/editor_scene_manager.h"

namespace glimmora::scenefx {
namespace {

// Each test writes package folders into the fixture's directory, passes their config paths to the
// manager and checks the scenes, cameras and queue it leaves behind. Scenes are numbered from 1,
// so index 0 is free to mean "append" in InitScene, and scene(n) answers null past the end of the
// list.
class Manager : public testing::EditorSceneTest {
 protected:
  // The constructor body runs after the member initialisers, so the reference declared at the
  // bottom of the class is already bound here. "Sticker" is the layer a scene gets when a call
  // names none, which the insertLayer checks rely on.
  Manager() { manager.Initialize("Sticker", 3); }

  // A package folder holding a bundle of one targetless camera and one render, and its config.
  std::string WritePackage(const std::string& folder, const std::string& extraKeys = "") {
    tamrixcore::ScenePtr scene = NewScene();
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    // Object names start with the folder name, so tests that read several packages into
    // defaultScene can still find each one's nodes by name.
    node->SetName(folder + " camera");
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    // Activated before it is written, so the inactive camera that LoadScene leaves is not simply
    // the state it was created in.
    camera->Activate();
    tamrixcore::NodePtr shape = scene->CreateNode(tamrixcore::CT_NODE);
    shape->SetName(folder + " shape");
    shape->CreateComponent(tamrixcore::CT_RENDER);
    WriteBundle(scene, folder + "/stage.bundle");
    // extraKeys is spliced in just before the closing brace, so a non-empty value must begin with
    // a comma, as in `, "a": 1`. The returned config path is what LoadConfig, LoadScene and
    // UnloadConfig take.
    return WriteConfig(R"({"scene": "ress:stage.bundle")" + extraKeys + "}", folder);
  }
  // The bundle texture the materials see after the manager's last push.
  tamrixcore::TexturePtr Bound(std::string_view name) const {
    return engine.GetResourceSystem().BoundTexture(name);
  }

  EditorSceneManager& manager = rt.Get<EditorSceneManager>();
};

TEST_F(Manager, LoadSceneReadsTheStageHiddenAndInitSceneShowsItAsANewOrTheSameScene) {
  // LoadScene only reads: it returns the table of objects and lists no scene. The count stays 0
  // until InitScene receives that table.
  const value::TablePtr objects = manager.LoadScene(WritePackage("start"));
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->length(), 2);
  const tamrixcore::NodePtr cameraNode = Named(defaultScene, "start camera");
  ASSERT_NE(cameraNode, nullptr);
  auto camera = cameraNode->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  auto render =
      Named(defaultScene, "start shape")->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  EXPECT_FALSE(camera->isActivated());
  EXPECT_FALSE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(manager.GetSceneCount(), 0);

  // Without a layer name the scene takes the one from Initialize, and index 0 on an empty list
  // gives number 1.
  const EditorSceneManager::Shown first = manager.InitScene(objects, std::nullopt, 0);
  EXPECT_EQ(first.index, 1);
  EXPECT_TRUE(camera->isActivated());
  EXPECT_TRUE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  // A non-null index() is the scene's handle in the render queue, so its cameras have been
  // inserted.
  EXPECT_NE(first.scene->index(), nullptr);
  EXPECT_EQ(manager.currentSceneIndex(), 1);

  // Index 0 appends even with scenes held; an existing index reuses its scene.
  const EditorSceneManager::Shown second =
      manager.InitScene(manager.LoadScene(WritePackage("next")), "Stylish", 0);
  EXPECT_EQ(second.index, 2);
  EXPECT_EQ(second.scene->insertLayer(), "Stylish");
  // The scene shown last is the current one, so this switches off number 2 and leaves number 1
  // alone.
  manager.DisableCurrentScene();
  EXPECT_EQ(second.scene->index(), nullptr);
  EXPECT_FALSE(second.scene->enable());
  // Number 1 exists, so its scene is reused: the list stays at two and the layer name passed here
  // has no effect.
  const EditorSceneManager::Shown again = manager.InitScene(objects, "Stylish", 1);
  EXPECT_EQ(again.index, 1);
  EXPECT_EQ(again.scene, first.scene);
  EXPECT_EQ(again.scene->insertLayer(), "Sticker") << "a scene keeps the layer it was made with";
  EXPECT_EQ(manager.GetSceneCount(), 2);
}

TEST_F(Manager, DisablingTheCurrentSceneHidesItsObjectsAndTakesItsCamerasOut) {
  manager.DisableCurrentScene();  // none yet: nothing
  const value::TablePtr objects = manager.LoadScene(WritePackage("stage"));
  const EditorSceneManager::Shown shown = manager.InitScene(objects, std::nullopt, 0);
  auto camera =
      Named(defaultScene, "stage camera")->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  // The second pass finds a scene that has already lost its queue handle and targets, and must
  // leave it in the same state.
  for (int twice = 0; twice < 2; ++twice) {
    manager.DisableCurrentScene();
    EXPECT_FALSE(camera->isActivated());
    EXPECT_EQ(shown.scene->index(), nullptr);
    EXPECT_FALSE(shown.scene->enable());
    EXPECT_EQ(camera->GetAttachedRenderTarget(), nullptr);
  }
  // The scene's own number is passed rather than 0, which would append a second scene over the
  // same objects.
  manager.InitScene(objects, std::nullopt, shown.index);
  EXPECT_TRUE(camera->isActivated());
  EXPECT_NE(shown.scene->index(), nullptr);
}

TEST_F(Manager, UpdateRunsTheEnabledScenesEachSteppingThePhysicsWorld) {
  manager.InitScene(manager.LoadScene(WritePackage("one")), std::nullopt, 0);
  manager.InitScene(manager.LoadScene(WritePackage("two")), std::nullopt, 0);
  // Being current does not matter to Update: both scenes are enabled, and both step the one
  // physics world of defaultScene, so a single call counts 2.
  manager.Update(0.1);
  EXPECT_EQ(defaultScene->GetPhysicWorld()->UpdateCount(), 2u);
  manager.DisableCurrentScene();
  // Only "one" is still enabled, which adds a single step: 2 + 1 = 3.
  manager.Update(0.1);
  EXPECT_EQ(defaultScene->GetPhysicWorld()->UpdateCount(), 3u) << "the disabled scene is skipped";
}

TEST_F(Manager, APackageLoadedTwiceUnloadsItsFirstSceneAndTheLaterIndexesMoveDown) {
  const std::string first = WritePackage("first"), second = WritePackage("second");
  EXPECT_TRUE(manager.LoadConfig(first));
  EXPECT_TRUE(manager.LoadConfig(second));
  // A repeated path is not merged with the earlier load. The list is now first, second, first.
  EXPECT_TRUE(manager.LoadConfig(first));
  ASSERT_EQ(manager.GetSceneCount(), 3);
  // The scenes are held by pointer before the unload, because their numbers change: 2 becomes 1
  // and 3 becomes 2.
  const EditorScenePtr secondScene = manager.scene(2), thirdScene = manager.scene(3);
  EXPECT_EQ(secondScene->resourcePath, second);

  // The path matches scenes 1 and 3, but only the earlier one goes. The other keeps its path and
  // could be unloaded by a further call.
  manager.UnloadConfig(first);
  EXPECT_EQ(manager.GetSceneCount(), 2);
  EXPECT_EQ(manager.scene(1), secondScene);
  EXPECT_EQ(manager.scene(2), thirdScene);
  EXPECT_EQ(manager.scene(2)->resourcePath, first);
  EXPECT_EQ(manager.scene(3), nullptr);
}

TEST_F(Manager, APackageInsertsAfterItsLayerYetHandsTheStickerLayersImageToTheBundle) {
  EXPECT_TRUE(manager.LoadConfig(WritePackage("styled")));
  EXPECT_EQ(manager.scene(1)->insertLayer(), "Sticker");
  queue.Activate("Stylish");
  EXPECT_TRUE(manager.LoadConfig(WritePackage("stylish"), "Stylish"));
  const EditorScenePtr stylish = manager.scene(2);
  EXPECT_EQ(stylish->insertLayer(), "Stylish");
  ASSERT_NE(stylish->index(), nullptr);
  EXPECT_EQ(stylish->index()->layer, render::RenderLayer::Stylish);
  // The scene sits after Stylish, yet both texture names are compared with Sticker's image. The
  // insertion layer therefore does not decide what the bundle sees.
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_STICKER"), queue.GetTexture("Sticker"));
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE"), queue.GetTexture("Sticker")) << "redirected to the stage name";
  // "stylish/" has 8 characters, so its last occurrence plus 8 equals the length only when the
  // path ends with it. A renamed folder needs a new number here.
  EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath().rfind("stylish/") + 8,
            rt.Get<corelib::IFileSystem>().GetResourcePath().size())
      << "the resource path stays the package folder";
}

TEST_F(Manager, TheSideFilesAdvancedShadingCountsOnlyAsTheBooleanTrue) {
  struct Case {
    const char* meta;
    bool advanced;
  };
  // A null meta means that no side file is written. The string "true" and the number 1 check that
  // nothing is converted to a boolean.
  const Case cases[] = {{nullptr, false},
                        {R"({"AdvancedShading": true})", true},
                        {R"({"AdvancedShading": "true"})", false},
                        {R"({"AdvancedShading": 1})", false}};
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own folder, meta0 to meta3, so one case's side file is never next to
    // another case's bundle.
    const std::string folder = "meta" + std::to_string(n++);
    const std::string config = WritePackage(folder);
    // The side file is named after the bundle with ".meta" added, and must exist before LoadConfig
    // reads the package.
    if (c.meta) dir.Write(folder + "/stage.bundle.meta", c.meta);
    manager.LoadConfig(config);
    // LoadConfig appends, so the count is also the number of the newest scene.
    EXPECT_EQ(manager.scene(manager.GetSceneCount())->isAdvanced, c.advanced) << (c.meta ? c.meta : "none");
  }
}

TEST_F(Manager, ConfigsWithoutABundleToReadMakeNoScene) {
  const std::string unreadable = WriteConfig(R"({"scene": "ress:broken.bundle"})", "broken");
  dir.Write("broken/broken.bundle", "not a bundle");
  const std::string outside = WriteConfig(R"({"scene": "../elsewhere.bundle"})", "outside");
  const std::string none = WriteConfig(R"({"other": 1})", "none");
  // Only the path is formed; no such file is written, unlike the other three configs.
  const std::string missing = dir / "missing/config.json";
  for (const std::string& config : {unreadable, outside, none, missing}) {
    SCOPED_TRACE(config);
    // LoadConfig answers true even when no scene results, so its result cannot tell the two
    // outcomes apart. LoadScene's null can.
    EXPECT_TRUE(manager.LoadConfig(config));
    EXPECT_EQ(manager.LoadScene(config), nullptr);
  }
  EXPECT_EQ(manager.GetSceneCount(), 0);
  // Every config is read twice, and only the broken bundle gets as far as this message: 1 x 2 = 2.
  // The count is taken before the reads by file path below, so they cannot change it.
  EXPECT_EQ(log.Count("Error!!!!! Scene is nil"), 2u) << "the unreadable bundle, for each read";
  EXPECT_TRUE(log.Contains("../elsewhere.bundle leads out of the package folder")) << "by the file service";
  EXPECT_TRUE(manager.LoadSceneByFilePath(dir / "broken/broken.bundle", dir / "broken/"));
  EXPECT_TRUE(manager.LoadSceneByFilePath("", ""));
  EXPECT_EQ(manager.GetSceneCount(), 0);
}

TEST_F(Manager, LoadSceneByFilePathAppendsASceneOnTheStickerLayer) {
  // The config path is dropped, since the next call goes straight to the bundle.
  WritePackage("byfile");
  EXPECT_TRUE(manager.LoadSceneByFilePath(dir / "byfile/stage.bundle", dir / "byfile/"));
  ASSERT_EQ(manager.GetSceneCount(), 1);
  EXPECT_NE(manager.scene(1)->index(), nullptr);
  // LoadConfig stores the config path here. A scene read by file path has none, so UnloadConfig
  // has nothing to match.
  EXPECT_TRUE(manager.scene(1)->resourcePath.empty()) << "never found by a path";
}

TEST_F(Manager, TheReleaseEmptiesTheListTheMainCameraAndTheReferenceTables) {
  const value::TablePtr objects = manager.LoadScene(WritePackage("released"));
  manager.InitScene(objects, std::nullopt, 0);
  const tamrixcore::NodePtr cameraNode = Named(defaultScene, "released camera");
  // Set by hand, so that the null checked after the release shows a camera being cleared and not
  // one that was never there.
  defaultScene->SetMainCamera(cameraNode->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA));
  auto& scenes = rt.Get<engine::SceneManagerExtension>();
  scenes.SetReference("some scene", value::Value(value::Table::Make()));
  manager.ReleaseResource();
  EXPECT_EQ(manager.GetSceneCount(), 0);
  EXPECT_EQ(manager.scene(1), nullptr);
  // The local pointer keeps the node object alive, so its released flag can still be read.
  EXPECT_TRUE(cameraNode->isReleased());
  EXPECT_EQ(defaultScene->GetMainCamera(), nullptr);
  EXPECT_TRUE(scenes.GetReference("some scene").isAbsent());
  // The index still says 1 while the list is empty, so code using it must check that the scene
  // exists, as the next call shows.
  EXPECT_EQ(manager.currentSceneIndex(), 1) << "the current index stays";
  manager.DisableCurrentScene();  // nothing left: nothing happens
}

}  // namespace
}  // namespace glimmora::scenefx
