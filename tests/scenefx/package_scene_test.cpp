// A package scene read from its bundle: its cameras as authored, the quad of the insert layer's image
// inside it, the output cameras linked to the next active layer frame by frame, the scene swap while
// it updates, and a release that lets every behaviour say goodbye before the scene goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/scene_manager_extension.h"
#include "package_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "render/defaults/defined.h"
#include "scenefx/makeup_scene.h"
#include "scenefx/sticker_scene.h"
#include "scenefx/vr_scene.h"
#include "value/text_form.h"

namespace glimmora::scenefx::testing {
namespace {

using corelib::LogLevel;

// Each test takes a package scene from its bundle through updates to its release. Load writes the
// fixture's camera package, points the resource path at its folder and lets a scene of the chosen
// kind read it at sequence 100 for the named insert layer. What the scene sets up depends on the
// queue at that moment, so tests about quads and linked cameras call StartQueue before loading.
// Probes in the bundle write into one shared journal, which tests clear before a part whose exact
// lines they compare.
class PackageScene : public PackageTest {
 protected:
  // The camera package's bundle, read by a scene of the kind into the insert layer.
  template <class Kind = StickerScene>
  std::unique_ptr<Kind> Load(const std::string& layer = "Sticker") {
    WriteCameraPackage();
    // The "ress:" path below resolves against this folder, so the bundle has to be written and the
    // path set before LoadConfig runs.
    rt.Get<corelib::IFileSystem>().SetResourcePath(dir / "package");
    auto scene = std::make_unique<Kind>(rt, 100, layer);
    // A fatal assertion cannot be used in a function that returns a value. The scene is therefore
    // handed back even when the read failed, and nativeScene() may then be null.
    EXPECT_TRUE(scene->LoadConfig("ress:scene.bundle"));
    return scene;
  }
  // Looks in the scene that was read back, since WriteBundle deletes the authored one from the
  // engine. The answer is null when no node has the name.
  tamrixcore::CameraPtr CameraOf(const BaseScene& scene, const std::string& name) const {
    tamrixcore::NodePtr node = Named(scene.nativeScene(), name);
    return node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  }
  // Null stands both for a layer without a camera and for a camera without a target. Assert the
  // result before comparing it with another target, or two nulls would pass as equal.
  tamrixcore::RenderTargetPtr TargetOfLayer(const std::string& layer) const {
    auto camera = queue.GetCamera(layer);
    return camera ? camera->GetAttachedRenderTarget() : nullptr;
  }
};

TEST_F(PackageScene, ABundleThatYieldsNoSceneChangesNothing) {
  StartQueue();
  const std::string notABundle = dir.Write("package/scene.bundle", "not a bundle");
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"not a bundle", notABundle}, {"missing", dir / "package/none.bundle"}, {"unset prefix", "proj:x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t scenes = SceneCount();
    // Taken before the load and compared at the end of the turn: a failed load must leave the
    // manager's current operation as it found it.
    const auto operation = rt.Get<engine::SceneManagerExtension>().GetOrCreateSceneOperation();
    StickerScene scene(rt, 100, "Sticker");
    EXPECT_FALSE(scene.LoadConfig(c.path));
    EXPECT_FALSE(scene.nativeScene());
    EXPECT_FALSE(scene.internalNode());
    // With nothing loaded, these calls have no result to check; the test shows that they get
    // through without a native scene.
    scene.Update(0.1);
    scene.AfterRender(0.1);
    // Drops what the failed load itself logged, so the check below sees just the lines of
    // EnableScene and ReleaseResource.
    log.Clear();
    scene.EnableScene(false);
    scene.ReleaseResource();
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "BaseScene, EnableScene"));
    EXPECT_EQ(SceneCount(), scenes);
    EXPECT_EQ(rt.Get<engine::SceneManagerExtension>().GetOrCreateSceneOperation(), operation);
  }
}

TEST_F(PackageScene, TheSetUpSequencesTheSceneAndShowsTheInsertLayersImageInside) {
  StartQueue();
  queue.Activate("Sticker");
  auto scene = Load();
  const tamrixcore::ScenePtr& native = scene->nativeScene();
  ASSERT_TRUE(native);
  EXPECT_EQ(native->GetSequence(), 100);
  EXPECT_TRUE(native->GetRootNode()->Active());
  // Every camera draws whatever its sequence; only the one without a target is an output camera.
  for (const char* name : {"output", "own"})
    EXPECT_FALSE(CameraOf(*scene, name)->GetSequenceCulling()) << name;
  ASSERT_EQ(scene->outputCamera().size(), 1u);
  EXPECT_EQ(scene->outputCamera()[0], CameraOf(*scene, "output"));
  // Sticker is active too, yet the camera gets Output's target: the link goes to the next active
  // layer after the insert layer, not to the insert layer itself.
  EXPECT_EQ(CameraOf(*scene, "output")->GetAttachedRenderTarget(), hostTarget) << "Output's last camera";
  EXPECT_NE(CameraOf(*scene, "own")->GetAttachedRenderTarget(), hostTarget);

  const tamrixcore::NodePtr& quad = scene->internalNode();
  ASSERT_TRUE(quad);
  EXPECT_EQ(quad->GetName(), "Base internal node");
  EXPECT_EQ(quad->GetHostScene(), native);
  auto render = quad->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER);
  ASSERT_TRUE(render && render->isReady());
  EXPECT_FALSE(render->IsRenderProperty(tamrixcore::RP_CULL)) << "never culled";
  EXPECT_TRUE(render->IsRenderProperty(tamrixcore::RP_SHOW));
  // The expected path is read from the render defaults table, so the test follows a change of the
  // default material.
  EXPECT_EQ(render->GetMaterial(1)->GetPath(),
            value::ToText(render::defiend()->rawget("blit_material_forward_path")));
  // Asserted first because a missing layer texture and a quad without one would otherwise compare
  // equal as two nulls.
  ASSERT_TRUE(queue.GetTexture("Sticker"));
  EXPECT_EQ(Sampled(quad), queue.GetTexture("Sticker"));
}

TEST_F(PackageScene, CamerasThatAllHaveTargetsAreLeftAsTheyAre) {
  StartQueue();
  tamrixcore::ScenePtr authored = NewScene();
  const tamrixcore::CameraPtr a = AddCamera(authored, "a", true);
  // This camera hangs below the first one's node instead of directly under the root, so a nested
  // camera is covered as well.
  AddCamera(authored, "b", true, a->GetHostNode());
  WriteBundle(authored, "package/scene.bundle");
  rt.Get<corelib::IFileSystem>().SetResourcePath(dir / "package");
  StickerScene scene(rt, 100, "Sticker");
  ASSERT_TRUE(scene.LoadConfig("ress:scene.bundle"));
  EXPECT_TRUE(scene.outputCamera().empty());
  // The target is made when the stored behaviour wakes in the loaded scene, so it has to be
  // fetched from there and not from the authored camera. Remembering it before the update shows
  // whether the update replaced it.
  const tamrixcore::RenderTargetPtr own = CameraOf(scene, "b")->GetAttachedRenderTarget();
  ASSERT_TRUE(own);
  scene.Update(0.1);
  EXPECT_EQ(CameraOf(scene, "b")->GetAttachedRenderTarget(), own);
  EXPECT_NE(own, hostTarget);
}

TEST_F(PackageScene, EachUpdateLinksTheOutputCamerasToTheNextActiveLayer) {
  StartQueue();
  // Stylish lies before Sticker, and Sticker before Output. With Stylish as insert layer the next
  // active layer is Output at first, Sticker once that is activated, and Output again after
  // Sticker is switched off.
  auto scene = Load("Stylish");
  const tamrixcore::CameraPtr output = CameraOf(*scene, "output");
  EXPECT_EQ(output->GetAttachedRenderTarget(), hostTarget) << "Output follows Stylish";
  queue.Activate("Sticker");
  ASSERT_TRUE(TargetOfLayer("Sticker"));
  EXPECT_EQ(output->GetAttachedRenderTarget(), hostTarget) << "not before the next update";
  scene->Update(0.1);
  EXPECT_EQ(output->GetAttachedRenderTarget(), TargetOfLayer("Sticker"));
  queue.Deactivate("Sticker");
  scene->Update(0.1);
  EXPECT_EQ(output->GetAttachedRenderTarget(), hostTarget);
  // With no later layer active, the cameras keep what they had.
  queue.Deactivate("Output");
  scene->Update(0.1);
  EXPECT_EQ(output->GetAttachedRenderTarget(), hostTarget);
}

// An update may move an output camera that has no target or still has the one the scene linked. A
// target attached by someone else marks the camera as taken, and it stays so until it is detached.
TEST_F(PackageScene, AnOutputCameraSentToAnotherTargetStaysThereWhileTheLayersChange) {
  StartQueue();
  auto scene = Load("Stylish");
  const tamrixcore::CameraPtr output = CameraOf(*scene, "output");
  ASSERT_EQ(output->GetAttachedRenderTarget(), hostTarget);
  // A script of the package sends the camera into a target of its own (an off-screen picture).
  const tamrixcore::RenderTargetPtr offScreen = TargetOfTheView();
  output->AttachRenderTarget(offScreen);
  scene->Update(0.1);
  EXPECT_EQ(output->GetAttachedRenderTarget(), offScreen);
  queue.Activate("Sticker");
  scene->Update(0.1);
  EXPECT_EQ(output->GetAttachedRenderTarget(), offScreen) << "a new next layer does not take it back";
  // Detached, it is the scene's to link again.
  output->DetachRenderTarget();
  scene->Update(0.1);
  // Sticker is still active from the step above, so the link made after detaching goes to its
  // target and not back to the host target.
  EXPECT_EQ(output->GetAttachedRenderTarget(), TargetOfLayer("Sticker"));
}

// Sequence, activation and behaviour updates do not depend on the queue, while the quad and the
// camera scan do. Culling by sequence still being on shows that the scan was skipped, because the
// scan is what turns it off.
TEST_F(PackageScene, WithoutAnInitialisedQueueTheSceneIsOnlySequencedActivatedAndUpdated) {
  auto scene = Load();
  ASSERT_TRUE(scene->nativeScene());
  EXPECT_EQ(scene->nativeScene()->GetSequence(), 100);
  EXPECT_TRUE(scene->nativeScene()->GetRootNode()->Active());
  EXPECT_FALSE(scene->internalNode());
  EXPECT_TRUE(scene->outputCamera().empty());
  EXPECT_TRUE(CameraOf(*scene, "output")->GetSequenceCulling()) << "the cameras are not scanned";
  EXPECT_FALSE(CameraOf(*scene, "output")->GetAttachedRenderTarget());
  scene->Update(0.1);
  scene->Update(0.1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe: update"), 2);
}

TEST_F(PackageScene, NodesMadeDuringTheUpdateLandInThePackageSceneAndGoWithIt) {
  StartQueue();
  auto scene = Load();
  // A copy of the pointer, not a reference: the release empties the scene's own member, and the
  // native scene must still be asked afterwards whether it was released.
  const tamrixcore::ScenePtr native = scene->nativeScene();
  const tamrixcore::ScenePtr defaultScene =
      rt.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
  // The probe makes its nodes on its first update. While that runs, a request for the default
  // scene has to lead to the package scene, otherwise the nodes would outlive the package.
  scene->Update(0.1);
  std::shared_ptr<Probe> probe = ProbeOn(Named(native, "probe"));
  ASSERT_TRUE(probe && probe->spawned && probe->quad);
  EXPECT_EQ(probe->spawned->GetHostScene(), native);
  EXPECT_EQ(probe->quad->GetNode()->GetHostScene(), native) << "node wrappers too";
  EXPECT_EQ(rt.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName()),
            defaultScene)
      << "the scene manager answers as before once the update is over";
  // Outside the update, wrappers make their nodes in the default scene again.
  render::QuadNode outside;
  EXPECT_EQ(outside.GetNode()->GetHostScene(), defaultScene);

  // Removes the awake, update and spawn lines, so the comparison below can demand the exact list
  // of destroy lines.
  Journal().clear();
  scene->ReleaseResource();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"own: destroy in scene", "probe: destroy in scene"}))
      << "destroyed before the scene goes";
  EXPECT_TRUE(native->isReleased());
  EXPECT_TRUE(probe->spawned->isReleased());
  EXPECT_TRUE(probe->quad->GetNode()->isReleased());
  EXPECT_FALSE(scene->nativeScene());
  EXPECT_TRUE(scene->outputCamera().empty());
  EXPECT_FALSE(scene->internalNode());
  const std::size_t scenes = SceneCount();
  scene->ReleaseResource();
  EXPECT_EQ(Journal().size(), 2u) << "a second release does nothing";
  EXPECT_EQ(SceneCount(), scenes);
}

TEST_F(PackageScene, ABehaviourOnTheRootIsDestroyedToo) {
  tamrixcore::ScenePtr authored = NewScene();
  // Journal lines begin with the node's name, so the root needs one that can be told from the
  // child's.
  authored->GetRootNode()->SetName("root");
  std::static_pointer_cast<tamrixcore::ScriptComponent>(
      authored->GetRootNode()->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance("comm:scripts/probe.lua", value::Value(core::Construct(Probe::Class())));
  AddProbe(authored, "child");
  WriteBundle(authored, "package/scene.bundle");
  StickerScene scene(rt, 100, "Sticker");
  // A plain full path is given here, so this test sets no resource path.
  ASSERT_TRUE(scene.LoadConfig(dir / "package/scene.bundle"));
  Journal().clear();
  scene.ReleaseResource();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"root: destroy in scene", "child: destroy in scene"}))
      << "parents first";
}

TEST_F(PackageScene, AReleaseSkipsASceneOrARootThatIsGoneAlready) {
  for (const char* gone : {"scene", "root"}) {
    SCOPED_TRACE(gone);
    Journal().clear();
    auto scene = Load();
    // Held by the test so that its id can still be read after the scene or its root is gone and
    // after the release has emptied the member.
    const tamrixcore::ScenePtr native = scene->nativeScene();
    if (std::string(gone) == "scene")
      engine.GetSceneManager().DeleteSceneById(native->GetStaticID());
    else
      native->GetRootNode()->Release();
    log.Clear();
    scene->ReleaseResource();
    EXPECT_FALSE(scene->nativeScene());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "nothing to complain about";
    // This matters most in the "root" turn: the scene itself still exists there, and the release
    // has to delete it although the root has already been released.
    EXPECT_FALSE(engine.GetSceneManager().GetSceneById(native->GetStaticID()));
  }
}

TEST_F(PackageScene, EnablingSwitchesTheRootAndSaysSo) {
  auto scene = Load();
  // Off comes first because a loaded scene is already active; starting with on would pass even if
  // the call did nothing.
  for (bool enable : {false, true}) {
    log.Clear();
    scene->EnableScene(enable);
    EXPECT_EQ(scene->nativeScene()->GetRootNode()->Active(), enable);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             std::string("BaseScene, EnableScene ") + (enable ? "true" : "false")));
  }
}

TEST_F(PackageScene, AVRSceneIsReadAloneAndReleasedAsAnyOther) {
  // The queue is started on purpose, so the missing quad and the unlinked cameras come from the
  // kind of scene and not from a queue that is not ready.
  StartQueue();
  auto scene = Load<VRScene>("VirtualScene");
  ASSERT_TRUE(scene->nativeScene());
  EXPECT_EQ(scene->nativeScene()->GetSequence(), 100);
  EXPECT_FALSE(scene->internalNode()) << "no image of the queue in it";
  EXPECT_TRUE(scene->outputCamera().empty());
  EXPECT_TRUE(CameraOf(*scene, "output")->GetSequenceCulling()) << "its cameras as authored";
  scene->Update(0.1);
  EXPECT_FALSE(CameraOf(*scene, "output")->GetAttachedRenderTarget()) << "nothing linked";
  EXPECT_TRUE(scene->leftEyeOutputCamera().empty());
  EXPECT_TRUE(scene->rightEyeOutputCamera().empty());
  const tamrixcore::ScenePtr native = scene->nativeScene();
  Journal().clear();
  scene->ReleaseResource();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"own: destroy in scene", "probe: destroy in scene"}));
  EXPECT_TRUE(native->isReleased());
}

TEST_F(PackageScene, AMakeupSceneIsAPackageSceneWhoseStrengthDoesNothing) {
  auto scene = Load<MakeupScene>("EditorMakeUp");
  scene->SetMakeupStrength(0.5, 1);
  EXPECT_TRUE(scene->nativeScene());
}

}  // namespace
}  // namespace glimmora::scenefx::testing
