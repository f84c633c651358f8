// The managers holding one editor scene for one layer: the background (replaced on a second load,
// updated without physics), the stylish filter (its layer's texture pushed again only when the layer's
// texture changes, the show switch) and face beauty (fed by the layer before it).
#include <gtest/gtest.h>

#include <map>

#include "core/json/orvel_json.h"
#include "editor_fixture.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/physics_world.h"
#include "scenefx/background_manager.h"
#include "scenefx/editor_face_beauty_manager.h"
#include "scenefx/editor_stylish_manager.h"

namespace glimmora::scenefx {
namespace {

// The fixture writes small packages to disk, has a manager load them and then looks at the default
// scene, the layer queue and the bound textures. Node names begin with the folder name and a
// space, so NodesNamed("first ") counts the nodes of that one package even while others are
// loaded.
class LayerManagers : public testing::EditorSceneTest {
 protected:
  // A package folder holding a bundle of one targetless camera and one render, and its config.
  std::string WritePackage(const std::string& folder) {
    tamrixcore::ScenePtr scene = NewScene();
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(folder + " camera");
    // The id is taken before the scene is written, because the last test compares it with the id
    // of the node that was read back.
    storedIds[folder] = node->GetStaticID();
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    camera->Activate();
    tamrixcore::NodePtr shape = scene->CreateNode(tamrixcore::CT_NODE);
    shape->SetName(folder + " shape");
    shape->CreateComponent(tamrixcore::CT_RENDER);
    WriteBundle(scene, folder + "/stage.bundle");
    return WriteConfig(R"({"scene": "ress:stage.bundle"})", folder);
  }
  // The bundle file exists but can't be deserialised, so a load gets past the config and fails at
  // reading the scene.
  std::string WriteBrokenPackage(const std::string& folder) {
    dir.Write(folder + "/stage.bundle", "not a bundle");
    return WriteConfig(R"({"scene": "ress:stage.bundle"})", folder);
  }
  value::Value Document(const std::string& config) const { return core::LoadJsonFile(config); }
  tamrixcore::TexturePtr Bound(std::string_view name) const {
    return engine.GetResourceSystem().BoundTexture(name);
  }
  // Looks the node up in the default scene and uses it straight away, so call this only once the
  // folder's package is loaded there. RenderOf has the same precondition.
  tamrixcore::CameraPtr CameraOf(const std::string& folder) const {
    return Named(defaultScene, folder + " camera")
        ->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  }
  std::shared_ptr<tamrixcore::RenderComponent> RenderOf(const std::string& folder) const {
    return Named(defaultScene, folder + " shape")
        ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  }
  // Counts the camera queues inserted into a layer. A loaded background adds one, so after a
  // replacement the count must be 1 again, not 2, and after a removal 0.
  std::size_t Inserted(render::RenderLayer layer) const {
    return queue.GetLayer(layer).insertedCameraQueues.size();
  }
  // The count runs on over the whole test and isn't reset, so the checks below compare totals: 1
  // after the first frame, 3 after the third.
  std::uint64_t PhysicsSteps() const { return defaultScene->GetPhysicWorld()->UpdateCount(); }

  std::map<std::string, std::string> storedIds;  // the camera node's static id as written, by folder
};

TEST_F(LayerManagers, ASecondBackgroundReplacesTheFirstAndTheRemovalAnswersOnce) {
  auto& background = rt.Get<BackgroundManager>();
  background.Initialize("Background", 5);
  queue.Activate("Background");  // the caller's part
  const std::string first = WritePackage("first"), second = WritePackage("second"),
                    broken = WriteBrokenPackage("broken");
  ASSERT_TRUE(background.LoadConfig(first, Document(first)));
  // Holding the scene here keeps the object alive after the manager lets go of it, so that its
  // index can still be checked to be null.
  const EditorScenePtr firstScene = background.scene().scene;
  ASSERT_NE(firstScene, nullptr);
  EXPECT_EQ(background.scene().index, firstScene->index());
  ASSERT_NE(firstScene->index(), nullptr);
  EXPECT_EQ(firstScene->resourceType(), 5);
  EXPECT_EQ(Inserted(render::RenderLayer::Background), 1u);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_BACKGROUND"), queue.GetTexture("Background"));
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE"), queue.GetTexture("Background")) << "redirected to the stage name";
  EXPECT_EQ(background.InputTex(), queue.GetTexture("Background"));

  // The unreadable second bundle shows that the first scene went before it was read.
  EXPECT_TRUE(background.LoadConfig(broken, Document(broken)));
  // The load still answers true: a config that names a scene counts as handled even when its
  // bundle gives none, whereas a config without a scene answers false in the next test.
  EXPECT_TRUE(log.Contains("Error!!!!! Scene is nil"));
  EXPECT_EQ(NodesNamed("first "), 0);
  EXPECT_EQ(firstScene->index(), nullptr);
  EXPECT_EQ(Inserted(render::RenderLayer::Background), 0u);
  EXPECT_EQ(background.scene().scene, nullptr);

  ASSERT_TRUE(background.LoadConfig(first, Document(first)));
  ASSERT_TRUE(background.LoadConfig(second, Document(second)));
  EXPECT_EQ(NodesNamed("first "), 0);
  EXPECT_EQ(NodesNamed("second "), 2);
  EXPECT_EQ(Inserted(render::RenderLayer::Background), 1u);

  background.Update(0.1);
  EXPECT_EQ(PhysicsSteps(), 0u) << "the background never steps the physics world";
  EXPECT_TRUE(background.ReleaseResource());
  EXPECT_EQ(NodesNamed("second "), 0);
  EXPECT_FALSE(background.ReleaseResource());
}

// The three managers answer differently when the config has no scene: background and face beauty
// say false, the stylish manager says true. A caller can't take the stylish answer as proof that a
// scene is held and has to look at scene().
TEST_F(LayerManagers, ConfigsWithoutAScene) {
  const std::string none = WriteConfig(R"({"other": 1})", "none");
  auto& background = rt.Get<BackgroundManager>();
  background.Initialize("Background", 5);
  auto& stylish = rt.Get<EditorStyishManager>();
  stylish.Initialize("Stylish", 3);
  auto& beauty = rt.Get<EditorFaceBeautyManager>();
  beauty.Initialize("FaceBeautify", 4);
  queue.Activate("Background");
  queue.Activate("FaceBeautify");
  EXPECT_FALSE(background.LoadConfig(none, Document(none)));
  EXPECT_TRUE(stylish.LoadConfig(none));
  EXPECT_FALSE(beauty.LoadConfig(none, Document(none)));
  // value_or(true) makes a missing answer fail this check as well, so an unknown layer can't pass
  // for an inactive one.
  EXPECT_FALSE(queue.IsActive("Stylish").value_or(true)) << "nothing read, nothing activated";
  EXPECT_EQ(background.scene().scene, nullptr);
  EXPECT_EQ(stylish.scene(), nullptr);
  EXPECT_EQ(beauty.scene(), nullptr);

  // A held background stays when a config without a scene comes.
  const std::string held = WritePackage("held");
  ASSERT_TRUE(background.LoadConfig(held, Document(held)));
  // The scene key is looked at before the old scene is released: a config without one returns
  // early, while an unreadable bundle, as in the first test, has already cost the held scene.
  EXPECT_FALSE(background.LoadConfig(none, Document(none)));
  EXPECT_NE(background.scene().scene, nullptr);
}

TEST_F(LayerManagers, TheStylishTexturePushesAgainOnlyWhenTheLayersTextureChanges) {
  auto& stylish = rt.Get<EditorStyishManager>();
  stylish.Initialize("Stylish", 3);
  ASSERT_TRUE(stylish.LoadConfig(WritePackage("styled")));
  EXPECT_TRUE(queue.IsActive("Stylish").value_or(false)) << "the manager activates its layer";
  ASSERT_NE(stylish.scene(), nullptr);
  ASSERT_NE(stylish.scene()->index(), nullptr);
  const tamrixcore::TexturePtr atLoad = queue.GetTexture("Stylish");
  ASSERT_NE(atLoad, nullptr);
  EXPECT_EQ(stylish.lastTex(), atLoad);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FILTER"), atLoad);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE"), atLoad);

  // Another binding of the stage name shows whether an update pushed the layer's texture again.
  const tamrixcore::TexturePtr marker = queue.GetTexture("Output");
  // If the two were the same texture, the checks for the marker would pass even after a push.
  ASSERT_NE(marker, atLoad);
  engine::DeviceResource::PushDeviceResource("LAST_QUEUE_TEXTURE_FILTER", value::Value(marker));
  stylish.Update(0.1);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FILTER"), marker) << "the same texture is not pushed again";
  EXPECT_EQ(PhysicsSteps(), 1u);

  queue.Activate("SkinSmooth");  // before Stylish: its blitters stay
  EXPECT_EQ(queue.GetTexture("Stylish"), atLoad);
  stylish.Update(0.1);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FILTER"), marker);

  queue.Activate("Sticker");  // after Stylish: Stylish gets another blitter
  const tamrixcore::TexturePtr moved = queue.GetTexture("Stylish");
  // Without a real change of texture here the rest of the test would show nothing.
  ASSERT_NE(moved, atLoad);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FILTER"), marker) << "pushed in the next frame, not at once";
  stylish.Update(0.1);
  EXPECT_EQ(stylish.lastTex(), moved);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FILTER"), moved);
  EXPECT_EQ(PhysicsSteps(), 3u) << "one physics step per frame";

  stylish.ReleaseResource();
  EXPECT_EQ(stylish.scene(), nullptr);
  EXPECT_EQ(NodesNamed("styled "), 0);
  stylish.Update(0.1);
  EXPECT_EQ(PhysicsSteps(), 3u) << "nothing held: no update";
}

TEST_F(LayerManagers, TheStylishShowSwitchCoversTheBundleAndLeavesTheSceneAsItIs) {
  auto& stylish = rt.Get<EditorStyishManager>();
  stylish.Initialize("Stylish", 3);
  stylish.SetShow(false);  // nothing loaded: nothing happens
  ASSERT_TRUE(stylish.LoadConfig(WritePackage("shown")));
  const auto camera = CameraOf("shown");
  const auto render = RenderOf("shown");
  // Kept from before the switch, so the check below shows that hiding leaves the inserted camera
  // queue in place instead of taking it out and inserting a new one.
  const render::InsertedCameraQueuePtr index = stylish.scene()->index();
  stylish.SetShow(false);
  EXPECT_FALSE(camera->isActivated());
  EXPECT_FALSE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  // Hiding works on the bundle's camera and render component; the scene's own enable flag stays
  // true, so it can't be used to tell whether the filter is shown.
  EXPECT_TRUE(stylish.scene()->enable());
  EXPECT_EQ(stylish.scene()->index(), index);
  stylish.SetShow(true);
  EXPECT_TRUE(camera->isActivated());
  EXPECT_TRUE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  stylish.OnRecordStart();
}

TEST_F(LayerManagers, FaceBeautyNeedsATextureFeedingItsLayer) {
  auto& beauty = rt.Get<EditorFaceBeautyManager>();
  beauty.Initialize("FaceBeautify", 4);
  EXPECT_EQ(beauty.SetFaceBeautyStrength(value::Int(1), 0.5), value::Bool(false)) << "no scene";
  const std::string config = WritePackage("beauty");
  queue.Activate("FaceBeautify");  // no active layer before it
  // This is the precondition for the refusal: with nothing active before the layer, no texture is
  // linked to it.
  ASSERT_EQ(queue.GetLinkedTexture("FaceBeautify"), nullptr);
  EXPECT_FALSE(beauty.LoadConfig(config, Document(config)));
  EXPECT_EQ(beauty.scene(), nullptr);
  EXPECT_EQ(NodesNamed("beauty "), 0) << "nothing read";

  // Activating the layer before it links a texture to FaceBeautify, and the same config that was
  // just refused now loads.
  queue.Activate("Background");
  ASSERT_TRUE(beauty.LoadConfig(config, Document(config)));
  ASSERT_NE(beauty.scene(), nullptr);
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_FACE_BEAUTY"), queue.GetLinkedTexture("FaceBeautify"));
  EXPECT_EQ(beauty.SetFaceBeautyStrength(value::Int(1), 0.5), value::Bool(false))
      << "no behaviour offers SetBeautyStrength";
  beauty.Update(0.1);
  EXPECT_EQ(PhysicsSteps(), 1u);
  queue.Deactivate("Background");  // nothing feeds the layer: the frame is skipped
  beauty.Update(0.1);
  EXPECT_EQ(PhysicsSteps(), 1u);
  EXPECT_TRUE(beauty.ReleaseResource());
  EXPECT_FALSE(beauty.ReleaseResource());
}

TEST_F(LayerManagers, BackgroundsAreReadAsPrefabsStylishFiltersAndFaceBeautyAsScenes) {
  auto& background = rt.Get<BackgroundManager>();
  background.Initialize("Background", 5);
  auto& stylish = rt.Get<EditorStyishManager>();
  stylish.Initialize("Stylish", 3);
  auto& beauty = rt.Get<EditorFaceBeautyManager>();
  beauty.Initialize("FaceBeautify", 4);
  queue.Activate("Background");
  queue.Activate("FaceBeautify");
  const std::string back = WritePackage("back"), styled = WritePackage("styled"), face = WritePackage("face");
  ASSERT_TRUE(background.LoadConfig(back, Document(back)));
  ASSERT_TRUE(stylish.LoadConfig(styled));
  ASSERT_TRUE(beauty.LoadConfig(face, Document(face)));
  EXPECT_NE(Named(defaultScene, "back camera")->GetStaticID(), storedIds["back"]) << "a prefab: fresh ids";
  // Read as scenes, these two keep the ids stored in their bundles. Code that looks nodes up by
  // stored id works for them but not for the background.
  EXPECT_EQ(Named(defaultScene, "styled camera")->GetStaticID(), storedIds["styled"]);
  EXPECT_EQ(Named(defaultScene, "face camera")->GetStaticID(), storedIds["face"]);
}

}  // namespace
}  // namespace glimmora::scenefx
