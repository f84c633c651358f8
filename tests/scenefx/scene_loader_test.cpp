// The scene loader: one sticker and one VR scene at a time, the package folder as the resource path,
// the shading flag handed to the engine and taken back, the Sticker layer's image behind
// "LAST_QUEUE_TEXTURE", and loads that answer true whatever the package holds.
#include <gtest/gtest.h>

#include "engine/resources/device_resource.h"
#include "package_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::scenefx::testing {
namespace {

using corelib::LogLevel;

// Drives the loader through the slots it keeps by key, "Sticker" and "VirtualScene", with packages
// written to a temporary folder. A load releases what its slot holds, makes the package folder the
// resource path and fills the slot when the scene can be read; it answers true either way, so
// tests look at the slot and not just at the answer. Sticker loads also touch the render queue,
// the bound texture names and the engine's shading flag, and the tests check which of these a
// release takes back.
class Loader : public PackageTest {
 protected:
  // The pointer is borrowed from the loader's list and lasts no longer than the entry, so the
  // tests ask again after each load or release. Null means the slot is empty.
  BaseScene* Held(const std::string& key) const {
    const auto found = loader.sceneList().find(key);
    return found == loader.sceneList().end() ? nullptr : found->second.get();
  }
  // Null for an empty slot and for a held scene without a native one. The returned pointer shares
  // ownership, so a test can keep it over a release and ask whether the scene was released.
  tamrixcore::ScenePtr StickerScene() const {
    BaseScene* held = Held("Sticker");
    return held ? held->nativeScene() : nullptr;
  }
  tamrixcore::Framework& Framework() { return engine.GetFramework(); }
  std::string ResourcePath() { return rt.Get<corelib::IFileSystem>().GetResourcePath(); }
  tamrixcore::TexturePtr Bound(std::string_view name) const {
    return engine.GetResourceSystem().BoundTexture(name);
  }
};

TEST_F(Loader, AStickerLoadReadsThePackageIntoTheStickerSceneAfterTheStickerLayer) {
  StartQueue();
  loader.Initialize();
  const std::string config = WriteCameraPackage();
  EXPECT_TRUE(loader.LoadAsSticker(config));
  EXPECT_TRUE(loader.loadSticker());
  ASSERT_TRUE(StickerScene());
  EXPECT_EQ(Held("Sticker")->sceneSequence(), 100);
  EXPECT_EQ(Held("Sticker")->insertLayer(), "Sticker");
  // Nothing in the test activates the layer; the load did.
  EXPECT_EQ(queue.IsActive("Sticker"), true);
  EXPECT_EQ(ResourcePath(), dir / "package/");
  // Asserted before the comparisons below, which would also hold if the texture and both bindings
  // were null.
  ASSERT_TRUE(loader.InputTex());
  EXPECT_EQ(loader.InputTex(), queue.GetTexture("Sticker"));
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_STICKER"), loader.InputTex());
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE"), loader.InputTex()) << "the name resolves as the stage name";

  loader.UpdateSticker(0.1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe: update"), 1);
  loader.Update(0.1);
  // The journal is not cleared in between, so the count of 2 is one update from UpdateSticker plus
  // one from Update.
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe: update"), 2)
      << "Update ends with the sticker";
  loader.AfterRenderSticker(0.1);

  const tamrixcore::ScenePtr scene = StickerScene();
  EXPECT_TRUE(loader.ReleaseSticker());
  EXPECT_FALSE(loader.loadSticker());
  EXPECT_TRUE(loader.sceneList().empty());
  EXPECT_TRUE(scene->isReleased());
  // The redirect, the layer and the resource path stay for the camera entry to undo.
  EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE"), loader.InputTex());
  EXPECT_EQ(queue.IsActive("Sticker"), true);
  EXPECT_EQ(ResourcePath(), dir / "package/");
}

// A scene that cannot be read holds nothing (so the camera entry keeps its main camera on and the
// camera picture shows); the load answers true, so the load chain goes on.
TEST_F(Loader, ABundleThatYieldsNoSceneHoldsNothingAndChangesNothing) {
  StartQueue();
  dir.Write("package/scene.bundle", "no bundle");
  // The package asks for advanced shading so that the test can see the flag taken back after the
  // bundle fails.
  const std::string config = WriteConfig(R"({"scene": "ress:scene.bundle", "AdvancedShading": true})");
  const std::size_t scenes = SceneCount();
  EXPECT_TRUE(loader.LoadAsSticker(config));
  EXPECT_FALSE(loader.loadSticker());
  EXPECT_FALSE(Held("Sticker"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[LoadAsSticker] the scene ress:scene.bundle of " + config +
                                                " cannot be read; the package shows no scene"));
  EXPECT_FALSE(rt.Get<tamrixcore::Engine>().GetFramework().IsEditorAdvancedShading())
      << "the shading of a scene that is not there is switched off again";
  loader.UpdateSticker(0.1);
  // With no scene held there is nothing to switch, so no scene may log the warning checked next.
  loader.EnableScenes(false);
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "BaseScene, EnableScene"));
  EXPECT_TRUE(loader.ReleaseSticker());
  EXPECT_FALSE(loader.loadSticker());
  EXPECT_EQ(SceneCount(), scenes);
}

TEST_F(Loader, ALoadReleasesTheStickerSceneItHoldsFirst) {
  StartQueue();
  const std::string config = WriteCameraPackage();
  // Lies in a folder of its own, so the camera package's config.json is not overwritten.
  const std::string without = WriteConfig(R"({"filter": {}})", "other");
  ASSERT_TRUE(loader.LoadAsSticker(config));
  const tamrixcore::ScenePtr first = StickerScene();
  Journal().clear();
  // The same package again: the first goes before the second is read.
  EXPECT_TRUE(loader.LoadAsSticker(config));
  ASSERT_TRUE(StickerScene());
  EXPECT_NE(StickerScene(), first);
  EXPECT_TRUE(first->isReleased());
  // Two goodbyes of the old scene and at least two lines of the new one. The size also has to be
  // certain before the search below starts at the third line.
  ASSERT_GE(Journal().size(), 4u);
  // The goodbyes standing ahead of any awake line is what proves the old scene went before the new
  // one was read.
  EXPECT_EQ(Journal()[0], "own: destroy in scene");
  EXPECT_EQ(Journal()[1], "probe: destroy in scene");
  EXPECT_EQ(std::count(Journal().begin() + 2, Journal().end(), "probe: awake"), 1) << Journal()[2];
  // A package without `scene` only releases.
  const tamrixcore::ScenePtr second = StickerScene();
  EXPECT_TRUE(loader.LoadAsSticker(without));
  EXPECT_TRUE(second->isReleased());
  EXPECT_TRUE(loader.sceneList().empty());
  EXPECT_FALSE(loader.loadSticker());
  // Nothing held: a release answers true and changes nothing.
  log.Clear();
  EXPECT_TRUE(loader.ReleaseSticker());
  EXPECT_TRUE(log.Lines().empty());
  // A missing file leaves the slot empty too.
  EXPECT_TRUE(loader.LoadAsSticker(dir / "none/config.json"));
  EXPECT_TRUE(loader.sceneList().empty());
}

TEST_F(Loader, OnlyTheBooleanTrueSwitchesTheEditorShadingOnAndTheReleaseSwitchesItOff) {
  StartQueue();
  const struct {
    const char* key;
    bool on;
  } cases[] = {{R"(, "AdvancedShading": true)", true},
               {R"(, "AdvancedShading": "true")", false},
               {R"(, "AdvancedShading": 1)", false},
               {R"(, "AdvancedShading": false)", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::string config = WriteCameraPackage(c.key);
    // Starts from the opposite of the expected value, so the load has to write the flag in both
    // directions: a package without the key must switch it off, not just leave it alone.
    Framework().SetEditorAdvancedShading(!c.on);
    ASSERT_TRUE(loader.LoadAsSticker(config));
    EXPECT_EQ(Framework().IsEditorAdvancedShading(), c.on) << "handed to the engine at the load";
    EXPECT_EQ(Held("Sticker")->AdvancedShading(), c.on);
    // Something else shows under the stage name meanwhile, and the setting is switched on elsewhere.
    auto other = std::make_shared<tamrixcore::TextureEntity>();
    engine::DeviceResource::PushDeviceResource("LAST_QUEUE_TEXTURE_STICKER", value::Value(other));
    // On in every case, so the release tells the packages apart: one that had the shading switches
    // it off, any other leaves it on. That is why the flag must equal !c.on afterwards.
    Framework().SetEditorAdvancedShading(true);
    ASSERT_TRUE(loader.ReleaseSticker());
    EXPECT_EQ(Framework().IsEditorAdvancedShading(), !c.on) << "switched off only by a package that had it";
    // A package with shading puts the layer's image back over the other texture; the rest leave
    // the other texture bound.
    EXPECT_EQ(Bound("LAST_QUEUE_TEXTURE_STICKER"), c.on ? loader.InputTex() : other)
        << "the layer's image pushed again";
  }
}

TEST_F(Loader, WithoutAnInitialisedQueueNoTextureIsTakenAndNoNameRedirected) {
  const std::string config = WriteCameraPackage(R"(, "AdvancedShading": true)");
  EXPECT_TRUE(loader.LoadAsSticker(config));
  ASSERT_TRUE(StickerScene());
  EXPECT_TRUE(StickerScene()->GetRootNode()->Active());
  EXPECT_FALSE(Held("Sticker")->internalNode());
  EXPECT_FALSE(loader.InputTex());
  EXPECT_FALSE(Bound("LAST_QUEUE_TEXTURE"));
  EXPECT_FALSE(Bound("LAST_QUEUE_TEXTURE_STICKER"));
  // The shading flag goes to the engine and not through the queue, so it is set here as well.
  EXPECT_TRUE(Framework().IsEditorAdvancedShading());
  EXPECT_EQ(ResourcePath(), dir / "package/");
  loader.UpdateSticker(0.1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe: update"), 1);
  EXPECT_TRUE(loader.ReleaseSticker());
  EXPECT_FALSE(Framework().IsEditorAdvancedShading());
}

TEST_F(Loader, EnableScenesSwitchesEveryHeldSceneAndSaysWhichKind) {
  StartQueue();
  const std::string config = WriteCameraPackage();
  ASSERT_TRUE(loader.LoadAsSticker(config));
  ASSERT_TRUE(loader.LoadVRScene(config));
  ASSERT_EQ(loader.sceneList().size(), 2u);
  for (bool enable : {false, true}) {
    log.Clear();
    loader.EnableScenes(enable);
    for (const char* key : {"Sticker", "VirtualScene"}) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("EnableScenes type = ") + key));
      EXPECT_EQ(Held(key)->nativeScene()->GetRootNode()->Active(), enable) << key;
    }
    // One line from each of the two held scenes; the log is cleared each turn, so the turns do not
    // add up.
    EXPECT_EQ(log.Count(std::string("BaseScene, EnableScene ") + (enable ? "true" : "false")), 2u);
  }
}

TEST_F(Loader, AVRLoadStandsOutsideTheQueueAndOutlivesReleaseAllResource) {
  StartQueue();
  const std::string config = WriteCameraPackage(R"(, "AdvancedShading": true)");
  // Switched on beforehand so that the check after the load shows the VR load turning it off.
  Framework().SetCurrentAdvancedShading(true);
  EXPECT_TRUE(loader.LoadVRScene(config));
  ASSERT_TRUE(Held("VirtualScene") && Held("VirtualScene")->nativeScene());
  EXPECT_FALSE(Held("VirtualScene")->AdvancedShading()) << "the key is ignored";
  EXPECT_FALSE(Framework().IsCurrentAdvancedShading());
  EXPECT_FALSE(Framework().IsEditorAdvancedShading());
  EXPECT_EQ(queue.IsActive("Sticker"), false);
  EXPECT_FALSE(Bound("LAST_QUEUE_TEXTURE"));
  EXPECT_FALSE(loader.loadSticker());
  EXPECT_EQ(ResourcePath(), dir / "package/");
  loader.UpdateVRScene(0.1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "probe: update"), 1);

  // The same package as the sticker too: both scenes share the bundle's stored id.
  ASSERT_TRUE(loader.LoadAsSticker(config));
  // Since the two scenes have the same stored id, a release that found its scene by id alone could
  // delete the VR scene instead. The checks below make sure that it is still held and not
  // released.
  loader.ReleaseAllResource();
  EXPECT_FALSE(Held("Sticker"));
  ASSERT_TRUE(Held("VirtualScene"));
  const tamrixcore::ScenePtr vr = Held("VirtualScene")->nativeScene();
  EXPECT_FALSE(vr->isReleased());

  // A second VR load releases the first; ReleaseVRScene empties the slot.
  EXPECT_TRUE(loader.LoadVRScene(config));
  EXPECT_TRUE(vr->isReleased());
  EXPECT_TRUE(loader.ReleaseVRScene());
  EXPECT_TRUE(loader.sceneList().empty());
  EXPECT_TRUE(loader.ReleaseVRScene()) << "nothing held";
}

TEST_F(Loader, AScenePathOutOfThePackageFolderIsRefused) {
  StartQueue();
  WriteCameraPackage();
  // A real file beside the package folder, so the paths through the parent folder lead to
  // something that exists.
  dir.Write("outside.bundle", "");
  const char* refused[] = {"ress:../outside.bundle", "../outside.bundle", "/etc/passwd",
                           "comm:outside.bundle", "test:outside.bundle"};
  for (const char* scene : refused) {
    SCOPED_TRACE(scene);
    log.Clear();
    const std::string config = WriteConfig(std::string(R"({"scene": ")") + scene + R"("})");
    EXPECT_TRUE(loader.LoadAsSticker(config)) << "the chain goes on";
    // One error names it: the file service's for a path it refuses, the loader's for another prefix.
    const std::string named = std::string(scene).starts_with("ress:") ? scene + 5 : scene;
    std::size_t naming = 0;
    for (const corelib::LogCapture::Line& line : log.Lines())
      if (line.level == LogLevel::Error && line.text.find(named) != std::string::npos) ++naming;
    // Exactly one: a refusal must not pass silently, nor be reported by both the file service and
    // the loader.
    EXPECT_EQ(naming, 1u);
    EXPECT_TRUE(loader.sceneList().empty());
    EXPECT_FALSE(loader.loadSticker());
    EXPECT_EQ(queue.IsActive("Sticker"), false);
  }
  // A path relative to the package folder stays inside it.
  const std::string config = WriteConfig(R"({"scene": "scene.bundle"})");
  EXPECT_TRUE(loader.LoadAsSticker(config));
  EXPECT_TRUE(StickerScene());
  const std::string notText = WriteConfig(R"({"scene": 3})");
  log.Clear();
  EXPECT_TRUE(loader.LoadAsSticker(notText));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a path"));
  // The load before this one had filled the slot, so an empty list shows that a config with an
  // unusable scene value still releases the scene held.
  EXPECT_TRUE(loader.sceneList().empty());
}

}  // namespace
}  // namespace glimmora::scenefx::testing
