// The mix-effect layer of the video-editing page: items read into the page scene under their own
// nodes, one active per frame (the newest whose range holds the frame), numbered by a running
// sequence base and resource type, advanced in video time, removed newest first.
#include <gtest/gtest.h>

#include <vector>

#include "core/json/orvel_json.h"
#include "editor_fixture.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/mix_node_behavior.h"
#include "testing/test_class.h"

namespace glimmora::scenefx {
namespace {

// Both running numbers start here: the first item's cameras are numbered from 3000 on, and its
// resource type is 3001.
constexpr int kBase = 3000;

class MixEffects : public testing::EditorSceneTest {
 protected:
  // The members below are initialised before this body runs, so mix already refers to the
  // runtime's manager. The page scene stands apart from the scenes the packages are authored in,
  // which lets the tests look up loaded nodes by name in it.
  MixEffects() {
    page = engine.GetSceneManager().CreateScene("video_cutter");
    mix.Initialize(kBase);
  }
  ~MixEffects() override { engine.GetSceneManager().DeleteSceneById(page->GetStaticID()); }

  // A package of cameras at the sequences (the ones listed in `owned` with a target of their own)
  // and one render; answers its config path.
  std::string WriteEffect(const std::string& folder, const std::vector<int>& sequences,
                          const std::vector<int>& owned = {}) {
    tamrixcore::ScenePtr scene = NewScene();
    for (std::size_t i = 0; i < sequences.size(); ++i) {
      // owned holds positions in sequences, not sequence values: {0, 1} with {1} gives the second
      // camera a target of its own.
      const bool own = std::find(owned.begin(), owned.end(), static_cast<int>(i)) != owned.end();
      AddCamera(scene, folder + " camera " + std::to_string(i), own)->SetSequence(sequences[i]);
    }
    tamrixcore::NodePtr shape = scene->CreateNode(tamrixcore::CT_NODE);
    shape->SetName(folder + " shape");
    shape->CreateComponent(tamrixcore::CT_RENDER);
    WriteBundle(scene, folder + "/effect.bundle");
    return WriteConfig(R"({"scene": "ress:effect.bundle"})", folder);
  }
  bool Load(const std::string& config) { return mix.LoadMixeffect(page, config, core::LoadJsonFile(config)); }
  tamrixcore::CameraPtr CameraOf(const std::string& folder, int i) const {
    const tamrixcore::NodePtr node = Named(page, folder + " camera " + std::to_string(i));
    return node ? node->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA) : nullptr;
  }
  // Which items are active, oldest first.
  std::vector<bool> Active() const {
    std::vector<bool> active;
    for (const auto& item : mix.items()) active.push_back(item.node->Active());
    return active;
  }

  EditorMixEffectManager& mix = rt.Get<EditorMixEffectManager>();
  tamrixcore::ScenePtr page;
};

// After the single frame 0, A holds frames 10 to 50 and B 30 to 80, both ends included. Frame 29
// goes to A, 30 and 50 go to B because it is newer, 80 is still B's and 81 belongs to nobody. The
// closing step back to frame 20 shows that the choice is made afresh for the given frame and
// doesn't rely on frames going up.
TEST_F(MixEffects, TheNewestItemWhoseRangeHoldsTheFrameIsTheOnlyActiveOne) {
  ASSERT_TRUE(Load(WriteEffect("a", {0})));
  ASSERT_TRUE(Load(WriteEffect("b", {0})));
  ASSERT_EQ(mix.items().size(), 2u);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false})) << "items are added inactive";
  EXPECT_EQ(mix.items()[1].behavior->startFrameIndex(), 0);
  EXPECT_EQ(mix.items()[1].behavior->stopFrameIndex(), 0) << "a new item holds frame 0 only";
  mix.updateFrameInfo(0, 0);
  EXPECT_EQ(Active(), (std::vector<bool>{false, true}));

  mix.SetCurMixeffectRange(30, 80);  // the newest: B
  mix.items()[0].behavior->SetFrameRange(10, 50);
  struct Case {
    std::int64_t frame;
    std::vector<bool> active;
  };
  for (const Case& c : {Case{9, {false, false}}, Case{10, {true, false}}, Case{29, {true, false}},
                        Case{30, {false, true}}, Case{50, {false, true}}, Case{80, {false, true}},
                        Case{81, {false, false}}, Case{20, {true, false}}}) {
    mix.updateFrameInfo(c.frame, 1000.0 + c.frame);
    EXPECT_EQ(Active(), c.active) << "frame " << c.frame;
  }
  // Ids count from 1, oldest first, so id 1 at frame 20 is A, which is items()[0].
  EXPECT_TRUE(log.Contains("EditorMixEffectManager findActive id:1frameIndex20"));
  EXPECT_TRUE(log.Contains("SetFrameRange 30, 80"));
}

TEST_F(MixEffects, ItemsHangUnderTheirNodesUnderTheRoot) {
  ASSERT_TRUE(Load(WriteEffect("a", {0, 1})));
  const tamrixcore::NodePtr root = Named(page, "MixEffectRootNode");
  ASSERT_NE(root, nullptr);
  const tamrixcore::NodePtr item = root->GetNodeByName("MixEffect_1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(CameraOf("a", 0)->GetHostNode()->GetParent(), item)
      << "top-level bundle nodes move under the item";
  auto script = item->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT);
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->Instances()->rawget(kMixNodeBehaviorPath).asTable(), mix.items()[0].behavior);
  EXPECT_TRUE(log.Contains("EditorMixEffectManager:LoadMixeffect num= 1"));
  EXPECT_TRUE(mix.IsExistMixeffect());
}

TEST_F(MixEffects, ConfigsThatGiveNoItem) {
  const std::string good = WriteEffect("good", {0});
  struct Case {
    std::string what, path, json;
  };
  dir.Write("outside/effect.bundle", "");
  // A case with empty json reads the file at its path; the others parse the json given here and
  // pass the path only as the place to resolve the bundle from. That allows a config path with its
  // extension cut off, and a bundle path leading out of the package folder.
  for (const Case& c :
       {Case{"no scene key", WriteConfig(R"({"other": 1})", "none"), ""},
        Case{"no extension", good.substr(0, good.rfind('.')), R"({"scene": "ress:effect.bundle"})"},
        Case{"outside the folder", good, R"({"scene": "../outside/effect.bundle"})"},
        Case{"unreadable bundle", WriteConfig(R"({"scene": "ress:missing.bundle"})", "broken"), ""}}) {
    log.Clear();
    const value::Value config =
        c.json.empty() ? core::LoadJsonFile(c.path) : core::LoadJsonString(value::Value(c.json));
    EXPECT_FALSE(mix.LoadMixeffect(page, c.path, config)) << c.what;
    EXPECT_TRUE(log.Contains("EditorMixEffectManager:LoadMixeffect mixnode is nil")) << c.what;
    EXPECT_TRUE(mix.items().empty()) << c.what;
    EXPECT_EQ(Named(page, "MixEffect_1"), nullptr) << c.what << ": nothing left in the page scene";
  }
  EXPECT_FALSE(mix.LoadMixeffect(page, good, value::Value())) << "no config";
  // The type goes up only with an item that is really added, so failed loads leave no gaps in the
  // numbering.
  EXPECT_EQ(mix.resourceType(), kBase) << "no type handed out";
}

// A and B get types 3001 and 3002. When B is removed and loaded again its node is MixEffect_2 once
// more, but its type is 3003, so it can't be confused with anything still tagged 3002.
TEST_F(MixEffects, RemovalsTakeTheNewestAndNamesComeAgainButTypesDoNot) {
  const std::string a = WriteEffect("a", {0}), b = WriteEffect("b", {0});
  EXPECT_FALSE(mix.RemoveLastMixeffect(0, page));
  EXPECT_FALSE(mix.UnloadLastMixEffect(page));
  EXPECT_TRUE(log.Contains("UnloadLastMixEffect id 0"));
  ASSERT_TRUE(Load(a));
  ASSERT_TRUE(Load(b));
  EXPECT_FALSE(mix.RemoveLastMixeffect(1, nullptr));
  EXPECT_TRUE(log.Contains("UnloadLastMixEffect Error: scene is nil!"));
  EXPECT_FALSE(mix.RemoveLastMixeffect(0, page));
  EXPECT_EQ(mix.items().size(), 2u);

  EXPECT_TRUE(mix.RemoveLastMixeffect(1, page));
  EXPECT_EQ(Named(page, "MixEffect_2"), nullptr);
  EXPECT_EQ(Named(page, "b camera 0"), nullptr) << "the bundle's nodes go with the item";
  ASSERT_TRUE(Load(b));
  EXPECT_NE(Named(page, "MixEffect_2"), nullptr);
  EXPECT_EQ(CameraOf("b", 0)->GetResourceType(), kBase + 3);

  // The answer is that of the last removal, not of the whole call: A and B are gone, yet the third
  // attempt found nothing and so the call says false.
  EXPECT_FALSE(mix.RemoveLastMixeffect(3, page)) << "the last of three removals found nothing";
  EXPECT_FALSE(mix.IsExistMixeffect());
  EXPECT_NE(Named(page, "MixEffectRootNode"), nullptr) << "the root stays";

  ASSERT_TRUE(Load(a));
  ASSERT_TRUE(Load(b));
  mix.ClearMixeffect(page);
  EXPECT_FALSE(mix.IsExistMixeffect());
  EXPECT_EQ(Named(page, "a camera 0"), nullptr);
}

TEST_F(MixEffects, ACountFarBeyondTheItemsRemovesThemAllAndEndsAtOnce) {
  const std::string a = WriteEffect("a", {0});
  // The two counts take the same course: the first removal takes the item, the second finds none
  // and ends the loop. Without that stop, 1 << 62 rounds would not come to an end in practice.
  for (const std::int64_t count : {std::int64_t{1} << 62, std::int64_t{2}}) {
    SCOPED_TRACE(count);
    ASSERT_TRUE(Load(a));
    log.Clear();
    EXPECT_FALSE(mix.RemoveLastMixeffect(count, page)) << "the last removal found nothing";
    EXPECT_FALSE(mix.IsExistMixeffect());
    EXPECT_EQ(log.Count("UnloadLastMixEffect id "), 2u) << "the item, then one that found none";
  }
  log.Clear();
  EXPECT_FALSE(mix.RemoveLastMixeffect(std::int64_t{1} << 62, nullptr));
  // A null scene also ends the loop, after a single message.
  EXPECT_EQ(log.Count("UnloadLastMixEffect Error: scene is nil!"), 1u);
}

// A camera gets the base plus its own sequence, and the base then moves to one past the highest
// given: 0 and 2 become 3000 and 3002, and the base 3003. The next item's 1 becomes 3004 and the
// base 3005. The resource type instead goes up by one per item, whatever cameras it has, and the
// render component carries it too.
TEST_F(MixEffects, CamerasAreNumberedOnTheRunningBase) {
  ASSERT_TRUE(Load(WriteEffect("first", {0, 2})));
  EXPECT_EQ(CameraOf("first", 0)->GetSequence(), kBase);
  EXPECT_EQ(CameraOf("first", 1)->GetSequence(), kBase + 2);
  // AddCamera turns sequence culling on, so false here means the load switched it off.
  EXPECT_FALSE(CameraOf("first", 0)->GetSequenceCulling());
  EXPECT_EQ(CameraOf("first", 0)->GetResourceType(), kBase + 1);
  EXPECT_EQ(Named(page, "first shape")
                ->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER)
                ->GetResourceType(),
            kBase + 1);
  EXPECT_EQ(mix.sequenceBase(), kBase + 3);
  ASSERT_TRUE(Load(WriteEffect("second", {1})));
  EXPECT_EQ(CameraOf("second", 0)->GetSequence(), kBase + 4);
  EXPECT_EQ(CameraOf("second", 0)->GetResourceType(), kBase + 2);
  EXPECT_EQ(mix.sequenceBase(), kBase + 5);
  // A camera-less item keeps the base: later items still draw after the earlier ones.
  ASSERT_TRUE(Load(WriteEffect("none", {})));
  EXPECT_EQ(mix.sequenceBase(), kBase + 5);
  // 3005 - 4000 gives -995, below the base, so the base has to stay: if it followed this camera
  // down to -994, later items would draw before the earlier ones.
  ASSERT_TRUE(Load(WriteEffect("below", {-4000})));
  EXPECT_EQ(mix.sequenceBase(), kBase + 5);
  ASSERT_TRUE(Load(WriteEffect("after", {0})));
  EXPECT_EQ(CameraOf("after", 0)->GetSequence(), kBase + 5);
}

TEST_F(MixEffects, TheOutputCamerasFollowTheMainTarget) {
  const tamrixcore::RenderTargetPtr first = testing::TargetOfTheView(), second = testing::TargetOfTheView();
  // Camera 0 has no target and is therefore an output camera; camera 1 brings its own.
  const std::string config = WriteEffect("a", {0, 1}, {1});
  ASSERT_TRUE(Load(config));
  EXPECT_TRUE(log.Contains("EditorMixEffectManager:_ConfigRenderTarget is nil"));
  const tamrixcore::RenderTargetPtr own = CameraOf("a", 1)->GetAttachedRenderTarget();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(CameraOf("a", 0)->GetAttachedRenderTarget(), nullptr) << "draws nowhere until SetMainrt";

  mix.SetMainrt(first);
  EXPECT_EQ(CameraOf("a", 0)->GetAttachedRenderTarget(), first);
  mix.SetMainrt(second);
  EXPECT_EQ(CameraOf("a", 0)->GetAttachedRenderTarget(), second) << "the same output camera moves";
  EXPECT_EQ(CameraOf("a", 1)->GetAttachedRenderTarget(), own)
      << "a camera with its own target is never touched";

  // Loaded after SetMainrt, so the camera must pick up the target the manager kept; no further
  // call is made.
  ASSERT_TRUE(Load(WriteEffect("b", {0})));
  EXPECT_TRUE(log.Contains("self.cameraRenderTarget exist"));
  EXPECT_EQ(CameraOf("b", 0)->GetAttachedRenderTarget(), second) << "later items are configured at load";
}

// Records the steps its node is updated with.
class StepRecorder : public core::OrvelBehavior {
 public:
  // The class is kept on the current runtime under the address of key; the value of key is never
  // read.
  static const value::ClassPtr& Class() {
    static const char key = 0;
    return runtime::Current().Local<value::ClassPtr>(&key, [] {
      return core::DefineBehavior<StepRecorder>(glimmora::testing::Classes(), "MixStepRecorder");
    });
  }
  std::vector<double> steps;

 protected:
  void _OnUpdate(double step) override { steps.push_back(step); }
  void _OnAwake() override {}
  void _OnStart() override {}
};

TEST_F(MixEffects, AnItemAdvancesInVideoTime) {
  const tamrixcore::NodePtr item = Node("item");
  const tamrixcore::NodePtr child = Node("child", item);
  const tamrixcore::NodePtr hidden = Node("hidden", item);
  hidden->SetActive(false);
  auto recorder = core::ConstructAs<StepRecorder>(StepRecorder::Class());
  auto hiddenRecorder = core::ConstructAs<StepRecorder>(StepRecorder::Class());
  std::static_pointer_cast<tamrixcore::ScriptComponent>(child->CreateComponent(tamrixcore::CT_SCRIPT))
      ->InsertInstance(value::Value(recorder), "recorder");
  std::static_pointer_cast<tamrixcore::ScriptComponent>(hidden->CreateComponent(tamrixcore::CT_SCRIPT))
      ->InsertInstance(value::Value(hiddenRecorder), "recorder");
  auto behavior = core::ConstructAs<MixNodeBehavior>(MixNodeBehavior::Class(glimmora::testing::Classes()));
  behavior->initBehaviorData(item, Objects({child, hidden}));
  behavior->SetFrameRange(1, 3);

  behavior->updateFrameInfo(0, 500);  // outside the range: no step, the last pts stays
  for (std::int64_t frame = 1; frame <= 3; ++frame) behavior->updateFrameInfo(frame, 1000 + 33 * (frame - 1));
  ASSERT_EQ(recorder->steps.size(), 3u);
  // A step is the pts difference divided by 1000. Frame 1 gives (1000 - 0) / 1000 = 1.0; had the
  // call for frame 0 kept its 500, this would be 0.5. Frames 2 and 3 follow at 33 apart, which
  // gives 0.033.
  EXPECT_NEAR(recorder->steps[0], 1.0, 1e-9);
  EXPECT_NEAR(recorder->steps[1], 0.033, 1e-9);
  EXPECT_NEAR(recorder->steps[2], 0.033, 1e-9);
  EXPECT_TRUE(hiddenRecorder->steps.empty()) << "an inactive subtree is skipped";

  behavior->updateFrameInfo(2, 0.04, /*ptsIsStep=*/true);
  EXPECT_NEAR(recorder->steps.back(), 0.04, 1e-9);
  // With ptsIsStep the 0.04 is passed on unchanged and isn't stored: the last pts is still that of
  // frame 3, 1000 + 33 * 2 = 1066. Storing it would make the next real frame jump by more than a
  // second.
  EXPECT_EQ(behavior->lastpts(), 1066);
}

}  // namespace
}  // namespace glimmora::scenefx
