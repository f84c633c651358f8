// The editor makeup manager: one scene per makeup type drawn by the shared camera scene, the count of
// makeups, the camera scene going with the last makeup, strengths by type, and bundles that cannot be
// read; and the face-mesh makeup manager's one scene.
#include <gtest/gtest.h>

#include <map>

#include "core/json/orvel_json.h"
#include "editor_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/physics_world.h"
#include "scenefx/editor_makeup_manager.h"
#include "scenefx/face_mesh_makeup_manager.h"

namespace glimmora::scenefx {
namespace {

const value::Value kLips = value::Int(static_cast<int>(makeupTypeNew::lips));
const value::Value kEye = value::Int(static_cast<int>(makeupTypeNew::eye));
// The manager keeps its camera scene under a type of its own, so tests reach it with the same
// calls as a makeup.
const value::Value kShared = value::Int(static_cast<int>(makeupTypeNew::shared));

// Writes makeup packages to disk and loads them through the runtime's manager. What a test checks
// is split between the manager, which tells what is held, and the render queue, which tells what
// is drawn.
class EditorMakeup : public testing::EditorSceneTest {
 protected:
  EditorMakeup() { manager.Initialize("EditorMakeUp", 2); }

  // A makeup package: a bundle with a camera of its own and one render.
  std::string WritePackage(const std::string& folder) {
    tamrixcore::ScenePtr scene = NewScene();
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(folder + " camera");
    // The id is noted before the bundle is written, so a test can tell whether the loaded node
    // kept it.
    storedIds[folder] = node->GetStaticID();
    std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA))
        ->Activate();
    tamrixcore::NodePtr shape = scene->CreateNode(tamrixcore::CT_NODE);
    shape->SetName(folder + " shape");
    shape->CreateComponent(tamrixcore::CT_RENDER);
    WriteBundle(scene, folder + "/makeup.bundle");
    return WriteConfig(R"({"scene": "ress:makeup.bundle"})", folder);
  }
  bool Load(const value::Value& type, const std::string& config) {
    return manager.LoadConfig(config, type, core::LoadJsonFile(config));
  }
  // Counts the camera queues inserted in the layer. A scene can be held by the manager without
  // adding to this number.
  std::size_t Inserted() const {
    return queue.GetLayer(render::RenderLayer::EditorMakeUp).insertedCameraQueues.size();
  }
  bool LayerActive() const { return queue.IsActive("EditorMakeUp").value_or(false); }

  EditorMakeupManager& manager = rt.Get<EditorMakeupManager>();
  std::map<std::string, std::string> storedIds;  // the camera node's static id as written, by folder
};

TEST_F(EditorMakeup, LipsThenEyesShareOneCameraScene) {
  ASSERT_TRUE(Load(kLips, WritePackage("lips")));
  ASSERT_TRUE(Load(kEye, WritePackage("eye")));
  EXPECT_EQ(manager.counter(), 2);
  // HeldCount includes the camera scene, while counter above counts the makeups alone; hence 3
  // against 2.
  EXPECT_EQ(manager.HeldCount(), 3u) << "the camera scene and two makeup scenes";
  ASSERT_NE(manager.scene(kShared), nullptr);
  EXPECT_EQ(manager.scene(kShared)->sceneCamers().size(), 1u);
  EXPECT_NE(manager.record(kShared)->index, nullptr);
  EXPECT_EQ(Inserted(), 1u) << "only the camera scene is in the queue";
  for (const value::Value& type : {kLips, kEye}) {
    EXPECT_TRUE(manager.scene(type)->sceneCamers().empty()) << "the bundle's own cameras are deleted";
    // A null index means that the scene has no place of its own in the queue. Makeup scenes have
    // no cameras left and rely on the shared one to draw them.
    EXPECT_EQ(manager.record(type)->index, nullptr);
    EXPECT_EQ(manager.scene(type)->resourceType(), 2);
  }
  // Only the camera component is deleted; the node that carried it stays in the scene and can
  // still be found by name.
  EXPECT_FALSE(Named(defaultScene, "lips camera")->HaveComponent(tamrixcore::CT_CAMERA));
  EXPECT_NE(Named(defaultScene, "lips camera")->GetStaticID(), storedIds["lips"]) << "a prefab: fresh ids";
  // Activation is logged three times for two packages, matching the three scenes held.
  // Deactivation is logged once further down, when the last makeup goes.
  EXPECT_EQ(log.Count("EditorMakeup Activate layer EditorMakeUp"), 3u);
  EXPECT_TRUE(LayerActive());
  EXPECT_EQ(engine.GetResourceSystem().BoundTexture("LAST_QUEUE_TEXTURE_EDITORMAKEUP"),
            queue.GetTexture("EditorMakeUp"));
  EXPECT_EQ(manager.InputTex(), queue.GetTexture("EditorMakeUp"));

  EXPECT_TRUE(manager.ReleaseResource(kLips));
  EXPECT_TRUE(manager.IsExistMakeup());
  // One makeup is still held, so the camera scene has to stay; taking it away now would leave the
  // eyes undrawn.
  EXPECT_NE(manager.scene(kShared), nullptr);
  EXPECT_EQ(log.Count("EditorMakeup Deactivate layer EditorMakeUp"), 0u);
  EXPECT_TRUE(manager.ReleaseResource(kEye));
  EXPECT_FALSE(manager.IsExistMakeup());
  EXPECT_EQ(manager.counter(), 0);
  EXPECT_EQ(manager.HeldCount(), 0u);
  EXPECT_EQ(Inserted(), 0u);
  EXPECT_EQ(log.Count("EditorMakeup Deactivate layer EditorMakeUp"), 1u);
  EXPECT_FALSE(LayerActive());
  // The camera scene's node must go as well, or each round of loading and releasing would leave
  // another one in the default scene.
  EXPECT_EQ(NodesNamed("makeup camera"), 0);
  // A type that is no longer held gives false and does not bring the count below 0.
  EXPECT_FALSE(manager.ReleaseResource(kEye));
}

TEST_F(EditorMakeup, TheSameTypeTwiceReplacesItsSceneAndTheCameraScene) {
  const std::string lips = WritePackage("lips");
  ASSERT_TRUE(Load(kLips, lips));
  // Both scenes are kept across the second load, so they can be compared with the new ones and the
  // old camera scene can still be asked for its index.
  const EditorScenePtr firstLips = manager.scene(kLips), firstCamera = manager.scene(kShared);
  ASSERT_TRUE(Load(kLips, lips));
  EXPECT_NE(manager.scene(kLips), firstLips);
  EXPECT_NE(manager.scene(kShared), firstCamera) << "the camera scene went and came back";
  EXPECT_EQ(firstCamera->index(), nullptr);
  // The old lips were the only makeup, so replacing them brought the count to 0 for a moment. That
  // took the camera scene and the layer down before the new load brought them back.
  EXPECT_EQ(log.Count("EditorMakeup Deactivate layer EditorMakeUp"), 1u);
  EXPECT_TRUE(LayerActive());
  EXPECT_EQ(manager.counter(), 1);
  EXPECT_EQ(Inserted(), 1u);
  // One and not two: the nodes of the replaced scene are released.
  EXPECT_EQ(NodesNamed("lips shape"), 1);
}

TEST_F(EditorMakeup, StrengthsGoOnlyToTheHeldTypes) {
  ASSERT_TRUE(Load(kLips, WritePackage("lips")));
  // A type without a scene is refused and the strength is not kept for later, as the empty answer
  // in the next check shows.
  EXPECT_FALSE(manager.SetMakeupStrength(0.5, kEye));
  EXPECT_EQ(manager.GetMakeupStrengthByType(kEye), std::nullopt);
  EXPECT_TRUE(manager.SetMakeupStrength(0.25, kLips));
  ASSERT_TRUE(manager.GetMakeupStrengthByType(kLips));
  EXPECT_NEAR(*manager.GetMakeupStrengthByType(kLips), 0.25, 1e-6);
  // A type given as a floating-point number finds the scene that was stored under an integer of
  // the same value.
  EXPECT_TRUE(manager.SetMakeupStrength(0.75, value::Num(5.0))) << "a type by its number";
  EXPECT_NEAR(*manager.GetMakeupStrengthByType(kLips), 0.75, 1e-6);
}

TEST_F(EditorMakeup, UpdatesEveryHeldSceneWithoutPhysics) {
  ASSERT_TRUE(Load(kLips, WritePackage("lips")));
  manager.Update(0.1);
  // The manager leaves physics alone, unlike the face-mesh manager at the end, whose update steps
  // it once.
  EXPECT_EQ(defaultScene->GetPhysicWorld()->UpdateCount(), 0u);
}

TEST_F(EditorMakeup, UnreadableBundlesAndConfigsWithoutAScene) {
  const std::string none = WriteConfig(R"({"other": 1})", "none");
  // True also covers a config with nothing to load, so the return value alone does not say that a
  // makeup is held.
  EXPECT_TRUE(Load(kLips, none));
  EXPECT_EQ(log.Count("EditorMakeup Activate layer EditorMakeUp"), 0u) << "nothing happens";

  dir.Write("broken/makeup.bundle", "not a bundle");
  const std::string broken = WriteConfig(R"({"scene": "ress:makeup.bundle"})", "broken");
  // The failure shows in the log and in the missing scene, not in the result. Nothing may be
  // counted for it, or the layer would stay active with no makeup to draw.
  EXPECT_TRUE(Load(kLips, broken));
  EXPECT_TRUE(log.Contains("Error!!!!! Scene is nil"));
  EXPECT_EQ(manager.scene(kLips), nullptr);
  EXPECT_EQ(manager.counter(), 0);
  EXPECT_FALSE(manager.IsExistMakeup());
  EXPECT_EQ(manager.HeldCount(), 0u) << "the camera scene loaded for it goes again";
  EXPECT_FALSE(LayerActive());
  EXPECT_EQ(Inserted(), 0u);

  // Held beside a makeup: the camera scene stays.
  ASSERT_TRUE(Load(kEye, WritePackage("eye")));
  // The same failure with the eyes held: the count stays at 1, so the clean-up must not reach the
  // camera scene that still draws them.
  EXPECT_TRUE(Load(kLips, broken));
  EXPECT_EQ(manager.counter(), 1);
  EXPECT_NE(manager.scene(kShared), nullptr);
}

TEST_F(EditorMakeup, TheBuiltInCameraSceneIsOneTargetlessCamera) {
  ASSERT_TRUE(Load(kLips, WritePackage("lips")));
  const EditorScenePtr camera = manager.scene(kShared);
  ASSERT_NE(camera, nullptr);
  // The size is asserted first because one camera is what lets every makeup share a single place
  // in the queue.
  ASSERT_EQ(camera->sceneCamers().size(), 1u);
  EXPECT_EQ(camera->mainOutputCamera().size(), 1u);
  EXPECT_NE(camera->GetFirstNode(), nullptr) << "the blit quad brings the layer's image in";
}

TEST_F(EditorMakeup, WithoutTheCameraSceneTheMakeupIsHeldButUndrawn) {
  auto& files = rt.Get<corelib::IFileSystem>();
  const std::string docs = files.GetRoot("docs:");
  // This config names a bundle that is not written, so with "docs:" pointing here the camera scene
  // cannot be read.
  dir.Write("docs/makeup/camera/scene.json", R"({"scene": "ress:scene.bundle"})");
  ASSERT_TRUE(files.SetRoot("docs:", dir / "docs"));
  ASSERT_TRUE(Load(kLips, WritePackage("lips")));
  // The old root is put back right after the load, so the checks below run with the usual files.
  files.SetRoot("docs:", docs);
  EXPECT_TRUE(log.Contains("Error!!!!! Scene is nil"));
  EXPECT_EQ(manager.scene(kShared), nullptr);
  EXPECT_NE(manager.scene(kLips), nullptr);
  // The makeup counts as loaded even so, which means that a count above 0 does not prove that a
  // camera scene exists.
  EXPECT_EQ(manager.counter(), 1);
  EXPECT_EQ(Inserted(), 0u) << "nothing draws the makeup";
}

TEST_F(EditorMakeup, TheFaceMeshManagerHoldsOneSceneAndItsLayer) {
  auto& facemesh = rt.Get<FaceMeshMakeupManager>();
  facemesh.Initialize("MakeUp", 2);
  const std::string before = rt.Get<corelib::IFileSystem>().GetResourcePath();
  const std::string first = WritePackage("mesh1"), second = WritePackage("mesh2");
  // Unlike the editor manager, this one answers false when the config has no scene, yet its layer
  // is already active afterwards.
  EXPECT_FALSE(facemesh.LoadConfig(WriteConfig(R"({"other": 1})", "none")));
  EXPECT_TRUE(facemesh.renderquequ_active());
  EXPECT_TRUE(queue.IsActive("MakeUp").value_or(false));
  EXPECT_EQ(engine.GetResourceSystem().BoundTexture("LAST_QUEUE_TEXTURE"), queue.GetTexture("MakeUp"));
  ASSERT_TRUE(facemesh.LoadConfig(first));
  ASSERT_TRUE(facemesh.LoadConfig(second));
  EXPECT_EQ(NodesNamed("mesh1 "), 0) << "the scene held before goes";
  // The trailing space in the prefix covers both nodes of a package, the camera and the shape;
  // hence 0 here and 2 for the package that is held.
  EXPECT_EQ(NodesNamed("mesh2 "), 2);
  EXPECT_EQ(rt.Get<corelib::IFileSystem>().GetResourcePath(), before) << "the resource path is put back";
  facemesh.Update(0.1);
  EXPECT_EQ(defaultScene->GetPhysicWorld()->UpdateCount(), 1u);
  EXPECT_TRUE(facemesh.ReleaseResource());
  EXPECT_FALSE(facemesh.renderquequ_active());
  // The fallback is true here, so a layer the queue does not know fails the check instead of
  // passing as inactive.
  EXPECT_FALSE(queue.IsActive("MakeUp").value_or(true));
  EXPECT_EQ(NodesNamed("mesh2 "), 0);
}

}  // namespace
}  // namespace glimmora::scenefx
