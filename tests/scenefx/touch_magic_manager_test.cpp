// The touch-magic layer: materials preloaded hidden, applied from the first valid touch, previewed,
// sized and coloured on the newest item, removed newest first (a preload skipped by host removals,
// remembered items only hidden), and the touch page's undo or keep.
#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "editor_fixture.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "scenefx/editor_touch_magic_manager.h"

namespace glimmora::scenefx {
namespace {

// Base for the resource types: the first item loaded after Initialize(kBase) gets 4001, and each
// later load takes the next number.
constexpr int kBase = 4000;
using State = EditorTouchMagicManager::State;

// Runs the touch-magic manager against a page scene, with materials written to disk as small
// bundles and loaded as the host would load them. Load adds a hidden preload, StartApplyTouchMagic
// arms it, a valid touch starts the stroke, updateFrameInfo supplies video time and
// StopApplyTouchMagic ends it. Apply does all this and then preloads again, so it leaves two
// items: the stroke and a new preload. Tests that want strokes alone delete that preload, and most
// compare Folders() to see which items remain and in what order.
class TouchMagic : public testing::EditorSceneTest {
 protected:
  TouchMagic() {
    // Loaded items are attached to this scene, which is separate from the scenes Material builds
    // its bundles from.
    page = engine.GetSceneManager().CreateScene("video_cutter");
    magic.Initialize(kBase);
  }
  ~TouchMagic() override { engine.GetSceneManager().DeleteSceneById(page->GetStaticID()); }

  // A material: a camera, a particle node (with `particles` particle nodes in all) and a trail;
  // answers its config path.
  std::string Material(const std::string& folder, int particles = 1) {
    // Only the written bundle matters later; this source scene is not the one the manager loads
    // into.
    tamrixcore::ScenePtr scene = NewScene();
    // Folders() relies on this name ending in " camera", and Named finds the nodes by the folder
    // prefix, so folder names must differ within a test.
    AddCamera(scene, folder + " camera", false);
    for (int i = 0; i < particles; ++i) {
      tamrixcore::NodePtr spark = scene->CreateNode(tamrixcore::CT_NODE);
      spark->SetName(folder + " spark " + std::to_string(i));
      spark->CreateComponent(tamrixcore::CT_TRANSFORM);
      spark->CreateComponent(tamrixcore::CT_PARTICLE);
    }
    tamrixcore::NodePtr trail = scene->CreateNode(tamrixcore::CT_NODE);
    trail->SetName(folder + " trail");
    trail->CreateComponent(tamrixcore::CT_TRAILSRENDER);
    WriteBundle(scene, folder + "/magic.bundle");
    return WriteConfig(R"({"scene": "ress:magic.bundle"})", folder);
  }
  bool Load(const std::string& config) {
    // The manager takes both the path, which identifies the material, and the parsed config.
    return magic.LoadTouchMagic(page, config, core::LoadJsonFile(config));
  }
  // What the entry's SetTouchMagic does.
  bool SetTouchMagic(const std::string& config) { return magic.HasTouchMagicLoaded(config) || Load(config); }
  void Touch(float x, float y) {
    tamrixcore::TouchInfo touch;
    // One moving point with id 0, in coordinates where -1 to 1 spans the view.
    touch.AddPoint(tamrixcore::TouchInfo::TT_MOVE, 0, {x, y});
    magic.SetTouchInfo(touch);
  }
  // A full stroke as the entry drives it: arm, touch, stop, and the preload of the same material.
  void Apply(const std::string& config) {
    // The order matters: arming comes first, because the touch only starts a stroke on an armed
    // preload, and the frame then supplies the stroke's start time.
    magic.StartApplyTouchMagic();
    Touch(0.1f, 0.1f);
    magic.updateFrameInfo(1, 1000);
    magic.StopApplyTouchMagic(2);
    // The newest item is now a stroke, not a preload, so HasTouchMagicLoaded does not hold and a
    // second item is loaded. The argument serves when the manager remembers no path.
    SetTouchMagic(magic.GetLastTouchMagicPath().empty() ? config : magic.GetLastTouchMagicPath());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : magic.items()) names.push_back(item.node->GetName());
    return names;
  }
  // The bundle folder each item came from (its camera node's name), oldest first.
  std::vector<std::string> Folders() const {
    std::vector<std::string> folders;
    for (const auto& item : magic.items())
      for (const auto& child : item.node->GetChildrens())
        if (child->GetName().ends_with(" camera"))
          folders.push_back(child->GetName().substr(0, child->GetName().size() - 7));
    return folders;
  }
  std::shared_ptr<tamrixcore::ParticleComponent> ParticleOf(const std::string& folder, int i = 0) const {
    // The node must be on the page, as a missing one is not checked for.
    return Named(page, folder + " spark " + std::to_string(i))
        ->GetComponentAs<tamrixcore::ParticleComponent>(tamrixcore::CT_PARTICLE);
  }

  EditorTouchMagicManager& magic = rt.Get<EditorTouchMagicManager>();
  tamrixcore::ScenePtr page;
};

TEST_F(TouchMagic, APreloadIsHiddenNumberedAndReplacedByAnotherMaterial) {
  const std::string a = Material("a"), b = Material("b");
  ASSERT_TRUE(SetTouchMagic(a));
  EXPECT_EQ(magic.curNodeState(), State::kLoaded);
  ASSERT_EQ(magic.items().size(), 1u);
  // A reference into the manager's list, used only until material b replaces this entry.
  const auto& item = magic.items()[0];
  EXPECT_EQ(item.node->GetName(), "Touch_1");
  EXPECT_EQ(item.node->GetParent(), Named(page, "touchMagicRootNode"));
  EXPECT_FALSE(item.node->Active());
  ASSERT_EQ(item.caches.size(), 1u);
  EXPECT_EQ(item.caches[0]->cacheName(), "transform_cache_1");
  EXPECT_FALSE(ParticleOf("a")->isParticleVisible()) << "a preload's particles are hidden";
  auto camera = Named(page, "a camera")->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  // The item's camera, particles and trail share one resource type, which ties what is drawn to
  // the camera that draws it.
  EXPECT_EQ(camera->GetResourceType(), kBase + 1);
  EXPECT_EQ(camera->GetClearFlag(), 0);
  EXPECT_EQ(ParticleOf("a")->GetResourceType(), kBase + 1) << "the particles are drawn by the item's camera";
  EXPECT_EQ(Named(page, "a trail")
                ->GetComponentAs<tamrixcore::TrailsRenderComponent>(tamrixcore::CT_TRAILSRENDER)
                ->GetResourceType(),
            kBase + 1);

  magic.updateFrameInfo(1, 100);
  EXPECT_FALSE(item.node->Active()) << "a preload is not advanced";
  ASSERT_TRUE(SetTouchMagic(a));
  EXPECT_EQ(magic.items().size(), 1u) << "the same path loads nothing";
  // A repeated path must not use up a number either.
  EXPECT_EQ(magic.resourceType(), kBase + 1);
  ASSERT_TRUE(SetTouchMagic(b));
  EXPECT_EQ(Folders(), (std::vector<std::string>{"b"})) << "another material replaces the preload";
  // The replaced preload's nodes leave the page as well, not just the list.
  EXPECT_EQ(Named(page, "a camera"), nullptr);
  EXPECT_EQ(magic.GetLastTouchMagicPath(), b);
}

TEST_F(TouchMagic, AnArmedApplyStartsOnTheFirstValidTouch) {
  const std::string a = Material("a");
  ASSERT_TRUE(Load(a));
  magic.StartApplyTouchMagic();
  EXPECT_TRUE(magic.needStartApply());
  // An ignored touch must leave the apply armed, or the valid one after it could not start the
  // stroke. The edge value -1.0 counts as valid.
  Touch(-1.5f, 0.0f);
  EXPECT_EQ(magic.curNodeState(), State::kLoaded) << "a touch at x -1.5 is ignored";
  EXPECT_FALSE(magic.items()[0].caches[0]->cacheing());
  Touch(-1.0f, 0.2f);
  EXPECT_EQ(magic.curNodeState(), State::kApplied);
  EXPECT_FALSE(magic.needStartApply());
  EXPECT_TRUE(magic.items()[0].caches[0]->cacheing());
  EXPECT_TRUE(ParticleOf("a")->isParticleVisible());
  // The first frame after the touch sets the stroke's start, 5000 ms. The stop is given no time of
  // its own and ends the span at the last frame's 6000 ms, hence 5.0 to 6.0 seconds.
  magic.updateFrameInfo(3, 5000);
  EXPECT_TRUE(log.Contains("_SetCacheStartTs ts=5000"));
  EXPECT_TRUE(magic.items()[0].node->Active());
  EXPECT_NEAR(magic.items()[0].caches[0]->currentTs(), 0.033, 1e-9) << "the fixed first step";
  magic.updateFrameInfo(4, 6000);
  magic.StopApplyTouchMagic(4);
  const auto* keys =
      magic.items()[0].caches[0]->animationComp()->MemoryKeyFrame(magic.items()[0].caches[0]->cacheName());
  ASSERT_NE(keys, nullptr);
  EXPECT_DOUBLE_EQ(keys->workStart, 5.0);
  EXPECT_DOUBLE_EQ(keys->workEnd, 6.0);
}

TEST_F(TouchMagic, TheNewestItemCarriesSizeColourAndTheGettersDefault) {
  EXPECT_DOUBLE_EQ(magic.GetParticleScale(), 1.0);
  EXPECT_EQ(magic.GetParticleColor(), 0);
  // With no item loaded a touch is only logged.
  Touch(0.0f, 0.0f);
  EXPECT_TRUE(log.Contains("instance is nil"));
  ASSERT_TRUE(Load(Material("a", 2)));
  magic.SetParticleScale(2.5);
  magic.SetParticleColor(0x00FF00);
  EXPECT_DOUBLE_EQ(ParticleOf("a", 0)->GetAdjustSize(), 2.5);
  EXPECT_DOUBLE_EQ(ParticleOf("a", 1)->GetAdjustSize(), 2.5);
  EXPECT_DOUBLE_EQ(magic.GetParticleScale(), 2.5);
  EXPECT_EQ(magic.GetParticleColor(), 0x00FF00);
  // One cache per particle node; the material's camera and trail get none.
  EXPECT_EQ(magic.touchCacheCount(), 2);
}

TEST_F(TouchMagic, PreviewEndsInTheStateBeforeIt) {
  const std::string a = Material("a");
  // A preview without items must not leave kLoaded behind, since that state stands for a preload
  // that is not there.
  magic.StartPreviewTouchMagic();
  magic.StopPreviewTouchMagic();
  EXPECT_EQ(magic.curNodeState(), State::kNone) << "no item: no preload after a preview";
  ASSERT_TRUE(Load(a)) << "so loading still works";
  magic.StartPreviewTouchMagic();
  EXPECT_EQ(magic.curNodeState(), State::kPreviewed);
  EXPECT_TRUE(ParticleOf("a")->isParticleVisible());
  magic.StopPreviewTouchMagic();
  EXPECT_EQ(magic.curNodeState(), State::kLoaded) << "the newest is still a preload";
  EXPECT_FALSE(ParticleOf("a")->isParticleVisible());

  // An applied newest item (a load then deleted the preload) stays applied after its preview.
  Apply(a);
  // With both flags true the removal takes the newest item even when it is a preload and deletes
  // it, leaving the stroke as the newest.
  ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page, true, true));  // the preload, for good
  ASSERT_EQ(magic.curNodeState(), State::kApplied);
  magic.StartPreviewTouchMagic();
  magic.StopPreviewTouchMagic();
  EXPECT_EQ(magic.curNodeState(), State::kApplied);
  ASSERT_TRUE(Load(a));
  // Loading replaces the newest item when the state is kLoaded. Had the preview ended in that
  // state, the stroke would be gone and the count would be 1.
  EXPECT_EQ(magic.items().size(), 2u) << "the applied stroke was not taken for a preload";
}

TEST_F(TouchMagic, HostRemovalsSkipThePreload) {
  const std::string a = Material("a");
  ASSERT_TRUE(Load(a));
  Apply(a);  // [A applied, P preload]
  ASSERT_EQ(magic.items().size(), 2u);
  // A count of zero and a missing scene are both refused and remove nothing.
  EXPECT_FALSE(magic.RemoveLastTouchMagic(0, page));
  EXPECT_FALSE(magic.RemoveLastTouchMagic(1, nullptr));
  EXPECT_TRUE(log.Contains("_UnloadLastTouchMagic Error: scene is nil!"));
  // The search goes past the preload at the end and removes the stroke before it. P keeps the name
  // Touch_2, so names are not renumbered.
  EXPECT_TRUE(magic.RemoveLastTouchMagic(1, page));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touch_2"})) << "A gone, P kept";
  EXPECT_EQ(magic.curNodeState(), State::kLoaded);
  // False although an item exists: a preload does not count towards what the host asked to remove.
  EXPECT_FALSE(magic.RemoveLastTouchMagic(1, page)) << "only a skipped preload";
  EXPECT_TRUE(log.Contains("_UnloadLastTouchMagic id 0"));
}

TEST_F(TouchMagic, ACountFarBeyondTheItemsRemovesThemAllAndEndsAtOnce) {
  const std::string a = Material("a");
  ASSERT_TRUE(Load(a));
  Apply(a);  // [A applied, P preload]
  // Cleared so that the counts below cover this call alone.
  log.Clear();
  // The answer is false because the count was not reached, even though A was removed. The bound on
  // log entries shows that the loop ends with the items instead of running 2^62 times.
  EXPECT_FALSE(magic.RemoveLastTouchMagic(std::int64_t{1} << 62, page)) << "only a skipped preload is left";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touch_2"})) << "A gone, P kept";
  EXPECT_LE(log.Count("_UnloadLastTouchMagic id "), 3u);
  log.Clear();
  EXPECT_FALSE(magic.RemoveLastTouchMagic(std::int64_t{1} << 62, nullptr));
  EXPECT_LE(log.Count("_UnloadLastTouchMagic Error: scene is nil!"), 2u);
  // Unlike a host removal, clearing takes the preload too.
  magic.ClearTouchMagic(page);
  EXPECT_TRUE(magic.items().empty());
}

TEST_F(TouchMagic, TheSecondMaterialGetsTheNextTypeAndName) {
  const std::string a = Material("a"), b = Material("b");
  ASSERT_TRUE(SetTouchMagic(a));
  Apply(a);  // A applied (4001), its preload (4002)
  // Material b takes the place of a's preload. It reuses the name Touch_2 but not the type: 4002
  // went to the deleted preload, so b gets 4003.
  ASSERT_TRUE(SetTouchMagic(b));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Touch_1", "Touch_2"}));
  EXPECT_EQ(Folders(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Named(page, "b camera")
                ->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)
                ->GetResourceType(),
            kBase + 3);
}

TEST_F(TouchMagic, UndoPutsRememberedItemsBackAndKeepDeletesThem) {
  const std::string a = Material("a"), b = Material("b"), c = Material("c"), p = Material("p");
  for (bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "undo" : "keep");
    // Each pass starts from an empty layer with the numbering set back, so the undo pass leaves
    // nothing for the keep pass.
    magic.ClearTouchMagic(page);
    magic.Initialize(kBase);
    ASSERT_TRUE(Load(a));
    Apply(a);
    ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page, true, true));  // drop the re-preload
    ASSERT_TRUE(Load(b));
    Apply(b);
    ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page, true, true));
    ASSERT_EQ(Folders(), (std::vector<std::string>{"a", "b"}));

    // From here on a removal hides the item instead of deleting it, which is why B's camera can
    // still be found on the page after it leaves the list.
    magic.StoreTouchMagicState();
    EXPECT_TRUE(magic.RemoveLastTouchMagic(1, page));  // B, hidden for the undo
    EXPECT_EQ(magic.hiddenItems().size(), 1u);
    EXPECT_NE(Named(page, "b camera"), nullptr);
    ASSERT_TRUE(Load(c));
    // Leaves a, c and a new preload of c, which p then replaces. C is thus a stroke made after the
    // stored state and P merely a preload.
    Apply(c);
    ASSERT_TRUE(SetTouchMagic(p));  // the preload P replaces C's
    ASSERT_EQ(Folders(), (std::vector<std::string>{"a", "c", "p"}));
    // Undo deletes C and P, both added after the store, and puts B back in second place. Keep
    // deletes the hidden B and also drops the preload P, leaving only strokes.
    magic.RestoreTouchMagicState(restore, page);
    if (restore) {
      EXPECT_EQ(Folders(), (std::vector<std::string>{"a", "b"}));
      EXPECT_EQ(magic.curNodeState(), State::kApplied);
      EXPECT_TRUE(magic.items()[1].node->Active());
      EXPECT_EQ(Named(page, "c camera"), nullptr);
    } else {
      EXPECT_EQ(Folders(), (std::vector<std::string>{"a", "c"}));
      EXPECT_EQ(Named(page, "b camera"), nullptr);
      EXPECT_EQ(Named(page, "p camera"), nullptr);
    }
    // Either way no item stays hidden, so a later store starts with an empty list.
    EXPECT_TRUE(magic.hiddenItems().empty());
  }
}

TEST_F(TouchMagic, UndoRestoresTheOrderOfSeveralRemovals) {
  const std::string a = Material("a"), b = Material("b"), c = Material("c");
  // Dropping the preload after each stroke leaves three strokes in a row: a, b, c.
  for (const std::string& config : {a, b, c}) {
    ASSERT_TRUE(Load(config));
    Apply(config);
    ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page, true, true));
  }
  magic.StoreTouchMagicState();
  // C leaves from index 2 and then B from index 1. Both must return to those places; appending
  // them in the order of removal would give a, c, b.
  ASSERT_TRUE(magic.RemoveLastTouchMagic(2, page));  // C, then B
  EXPECT_EQ(Folders(), (std::vector<std::string>{"a"}));
  magic.RestoreTouchMagicState(true, page);
  EXPECT_EQ(Folders(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(log.Contains("RestoreTouchMagicState restore=true"));

  // A mismatched undo (remembered items deleted for good on the page) clamps its positions.
  magic.StoreTouchMagicState();
  // C is remembered at index 2, but the clear empties the list without touching hidden items.
  // Putting C back must therefore use the only place there is, index 0.
  ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page));  // C hidden
  magic.ClearTouchMagic(page);                       // A and B for good
  magic.RestoreTouchMagicState(true, page);
  EXPECT_EQ(Folders(), (std::vector<std::string>{"c"}));
}

// An empty list goes together with kApplied here, so the state alone does not tell whether items
// exist; IsExistTouchMagic does.
TEST_F(TouchMagic, ClearingKeepsTheAppliedState) {
  const std::string a = Material("a");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(SetTouchMagic(a));
    Apply(a);
    ASSERT_TRUE(magic.RemoveLastTouchMagic(1, page, true, true));
  }
  ASSERT_EQ(magic.items().size(), 3u);
  ASSERT_EQ(magic.curNodeState(), State::kApplied);
  magic.ClearTouchMagic(page);
  EXPECT_FALSE(magic.IsExistTouchMagic());
  EXPECT_EQ(magic.curNodeState(), State::kApplied);
  EXPECT_EQ(Named(page, "a camera"), nullptr);
}

}  // namespace
}  // namespace glimmora::scenefx

namespace glimmora::scenefx {
namespace {

// A stroke recorded from video time 1000 ms to 1100 ms plays again when the video comes back into that
// span: the particle node follows its recorded path and emits; outside the span it emits nothing.
TEST_F(TouchMagic, AStrokePlaysAgainWhenTheVideoComesBackIntoItsSpan) {
  const std::string a = Material("a");
  ASSERT_TRUE(Load(a));
  const auto spark = Named(page, "a spark 0");
  spark->GetTransform()->SetWorldPosition({0.0f, 0.0f, -1.0f});  // in front of the picking camera
  magic.StartApplyTouchMagic();
  // The two touches on either side of the view give the recording two distinct keys, one per
  // frame, 100 ms apart.
  Touch(-0.5f, 0.0f);
  magic.updateFrameInfo(1, 1000);
  const float first = spark->GetTransform()->GetWorldPosition().x;
  Touch(0.5f, 0.0f);
  magic.updateFrameInfo(2, 1100);
  const float second = spark->GetTransform()->GetWorldPosition().x;
  // Equal positions would make the halfway check below pass without any replay movement, so the
  // test ends here in that case.
  ASSERT_LT(first, second);
  magic.StopApplyTouchMagic(2);
  // Stays valid to the end of the test, as nothing is loaded or removed after this.
  const auto& cache = magic.items()[0].caches[0];
  EXPECT_FALSE(ParticleOf("a")->isEmitting());
  // Going on past 1100 must not start a replay of the stroke just recorded.
  magic.updateFrameInfo(3, 1133);
  EXPECT_FALSE(cache->replaying()) << "the video went on past the stroke";
  EXPECT_FALSE(ParticleOf("a")->isEmitting());
  // Jumping back to 1000 starts the replay: the start of the span is included, and emission,
  // switched off by the stop, comes on again.
  magic.updateFrameInfo(4, 1000);
  EXPECT_TRUE(cache->replaying()) << "back at the stroke's start";
  EXPECT_TRUE(ParticleOf("a")->isEmitting());
  EXPECT_NEAR(spark->GetTransform()->GetWorldPosition().x, first, 1e-5f);
  magic.updateFrameInfo(5, 1050);
  const float between = spark->GetTransform()->GetWorldPosition().x;
  // 1050 is 50 of the 100 ms between the two keys, so x is the mean of both.
  EXPECT_NEAR(between, (first + second) / 2, 1e-5f) << "halfway through the span, halfway along";
  // The end of the span is still posed; only a later time, such as 1133, ends the replay and the
  // emission.
  magic.updateFrameInfo(6, 1100);
  EXPECT_NEAR(spark->GetTransform()->GetWorldPosition().x, second, 1e-5f) << "the span's end";
  magic.updateFrameInfo(7, 1133);
  EXPECT_FALSE(cache->replaying()) << "past the span where the recording stopped";
  EXPECT_FALSE(ParticleOf("a")->isEmitting());
  // As a video time 1050 would lie inside the span, but with ptsIsStep set the number is a step
  // length and must not be compared with it.
  magic.updateFrameInfo(8, 1050, /*ptsIsStep=*/true);
  EXPECT_FALSE(cache->replaying()) << "steps are no video time";
}

}  // namespace
}  // namespace glimmora::scenefx
