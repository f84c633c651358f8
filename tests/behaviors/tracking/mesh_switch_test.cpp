// The mesh switch over a scripted face tracker: target priority and the delay count, the way from one
// target to another through the base, the clip that holds a target's nodes, the mouth channel's ramp
// and fade on the attached node's morph component, the attached expression's freezing, and the bad
// configurations (no animation, no matching script, an unreadable file, names without nodes).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/facemesh/face_expression_behavior.h"
#include "behaviors/tracking/mesh_switch_behavior.h"
#include "core/members/member_register.h"
#include "platform/corelib/log.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tracking {
namespace {

using face::tolmi::TrackingComponent;
using face::tolmi::TrackingEstimate;

// Two targets: A while jawOpen is in [0.6, 1], B while mouthSmile_L is in [0.5, 1] (A first).
constexpr const char* kConfig = R"({
  "base": "base",
  "attach": {"name": "face", "script": "scrs:behavior/facemesh_behavior/face_expression_behavior"},
  "animation": {"name": "clip", "ignore": ["idle"]},
  "targets": [
    {"name": ["surprised", "noSuchNode"], "condition": {"jawOpen": [0.6, 1]}, "freeze": true, "mouthbs": 1},
    {"name": ["smiling"], "condition": {"mouthSmile_L": [0.5, 1.0]}, "freeze": true, "mouthbs": -1}
  ]})";

// Each test gets its own scene with an avatar holding the base, two targets, the attached face and
// the clip's node. A test sets the weights with Face, steps with Frame and then looks at the
// nodes. The behaviour is never added to a script component here, so Frame updates it by hand.
class MeshSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("switch");
    tamrixcore::NodePtr trackerNode = Child(scene->GetRootNode(), "tracker");
    tracker =
        std::dynamic_pointer_cast<TrackingComponent>(trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    // The lambda reads `estimate` when it is called, so assigning the member is enough to change
    // what is tracked, and an empty optional means that no face is tracked. It captures the
    // fixture itself and must not be called after the test has ended.
    tracker->SetScript([this]() -> std::optional<TrackingEstimate> { return estimate; });
    avatar = Child(scene->GetRootNode(), "avatar");
    base = Child(avatar, "base");
    surprised = Child(avatar, "surprised");
    smiling = Child(avatar, "smiling");
    face = Child(avatar, "face");
    auto blend = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
        face->CreateComponent(tamrixcore::CT_BLENDSHAPE));
    // Eight targets m0 to m7 give the morph component channels 0 to 7, the whole range that the
    // mouth fade covers. The tests read the ramp on channel 1 and use channel 3 for a value set by
    // hand.
    for (int c = 0; c < 8; ++c)
      blend->AddTarget("docs:m" + std::to_string(c) + ".mesh", "m" + std::to_string(c));
    morph =
        std::dynamic_pointer_cast<tamrixcore::MorpherComponent>(face->CreateComponent(tamrixcore::CT_MORPH));
    expression = facemesh::FaceExpressionBehavior::Make(glimmora::testing::Classes());
    auto scripts =
        std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(face->CreateComponent(tamrixcore::CT_SCRIPT));
    // The attach entry of the config finds the expression through the path of a script instance on
    // the face node, so the instance is registered under its path and not just created.
    scripts->AddInstance(facemesh::kFaceExpressionBehaviorPath, value::Value(expression));
    clip = std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(
        Child(avatar, "clip")->CreateComponent(tamrixcore::CT_ANIMATION));
    clip->AddAnimation("pop", 3, 30.0);
  }
  void TearDown() override {
    // The engine comes from the runtime and not from the fixture, so a scene that is not deleted
    // would outlive its test.
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }

  // The name matters as much as the parent: the config refers to nodes by name, so a renamed child
  // is no longer found.
  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  // The node, the tracker, the config path and the delay are all in place before Awake. The config
  // goes through a file because the behaviour takes a path, and a second call in one test writes
  // the same file name again.
  std::shared_ptr<MeshSwitchBehavior> Switch(const std::string& config = kConfig, int delay = 0) {
    auto b = MeshSwitchBehavior::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(avatar));
    b->SetTracking(tracker);
    EXPECT_TRUE(
        core::SetScriptValue(value::Value(b), "config", value::Value(dir.Write("switch.json", config))));
    EXPECT_TRUE(core::SetScriptValue(value::Value(b), "delay frames", value::Int(delay)));
    b->Awake();
    return b;
  }
  void Face(std::initializer_list<std::pair<std::string_view, float>> weights) {
    TrackingEstimate e;
    // The index is dereferenced unchecked, so a name has to be a known blendshape. Face({}) still
    // makes an estimate, one with no weight set by the test, which differs from a reset
    // `estimate`.
    for (const auto& [name, w] : weights) e.weights[*face::tolmi::BlendshapeIndex(name)] = w;
    estimate = e;
  }
  // One frame; the clip is stopped by hand when `clipEnds`, as if it had ended.
  void Frame(MeshSwitchBehavior& b, bool clipEnds = true) {
    scene->OnUpdate(1.0 / 30.0);
    // The stop comes before the behaviour's update, so that update already sees an ended clip. A
    // clip started within the update plays on until the next Frame, which is why a test can still
    // find it playing after the frame that shows a target.
    if (clipEnds) clip->Stop();
    b.Update(1.0 / 30.0);
  }
  glimmora::testing::TempDir dir;
  tamrixcore::ScenePtr scene;
  std::shared_ptr<TrackingComponent> tracker;
  std::optional<TrackingEstimate> estimate;
  tamrixcore::NodePtr avatar, base, surprised, smiling, face;
  std::shared_ptr<tamrixcore::MorpherComponent> morph;
  std::shared_ptr<facemesh::FaceExpressionBehavior> expression;
  std::shared_ptr<tamrixcore::AnimationComponent> clip;
};

TEST_F(MeshSwitchTest, InitialisationHidesTheTargetsAndHandsTheIgnoredClips) {
  auto b = Switch();
  Face({});
  Frame(*b);
  ASSERT_TRUE(b->Initialised());
  ASSERT_EQ(b->Targets().size(), 2u);
  EXPECT_EQ(b->Targets()[0].nodes.size(), 1u) << "a name without a node is passed over";
  EXPECT_FALSE(surprised->Active());
  EXPECT_FALSE(smiling->Active());
  EXPECT_TRUE(base->Active());
  EXPECT_EQ(clip->IgnoredAnims().count("idle"), 1u);
}

TEST_F(MeshSwitchTest, ATargetShowsOnTheFrameAfterItsDelayAndTheFirstHoldingWins) {
  // In both cases the target shows on frame delay + 2: 0 gives 2 and 5 gives 7. The first holding
  // frame starts the count.
  struct Case {
    int delay;
    int shownOn;  // the consecutive holding frame on which it shows
  };
  for (const Case c : {Case{0, 2}, Case{5, 7}}) {
    // Made visible by hand, so the check on frame 1 passes only if the new behaviour hides its
    // targets when it initialises.
    surprised->SetActive(true);
    auto b = Switch(kConfig, c.delay);
    Face({{"jawOpen", 0.8f}, {"mouthSmile_L", 0.9f}});  // A and B both hold
    for (int f = 1; f <= c.shownOn; ++f) {
      Frame(*b);
      EXPECT_EQ(surprised->Active(), f == c.shownOn) << "delay " << c.delay << " frame " << f;
      EXPECT_FALSE(smiling->Active());
    }
    EXPECT_EQ(b->Shown(), std::optional<std::size_t>(0));
    EXPECT_FALSE(base->Active());
    EXPECT_EQ(clip->GetAnimationStatus(), tamrixcore::AS_PLAYING);
    EXPECT_EQ(expression->GetFreezer().GetState(), Freezer::FREEZING);
    // Back to the base for the next case.
    Face({});
    // The clip began to play when the target was shown. Frame stops it first, so a single frame is
    // enough for the way back to the base.
    Frame(*b);
    EXPECT_TRUE(base->Active());
    EXPECT_FALSE(surprised->Active());
  }
}

TEST_F(MeshSwitchTest, FromOneTargetToAnotherThePathLeadsThroughTheBase) {
  auto b = Switch();
  Face({{"jawOpen", 0.8f}});
  // With a delay of 0 the first frame starts the count and the second shows the target. The tests
  // below use the same pair of frames to bring up A.
  Frame(*b);
  Frame(*b);
  ASSERT_TRUE(surprised->Active());
  Face({{"mouthSmile_L", 0.9f}});
  Frame(*b);  // B starts its count: nothing found, so A goes and the base comes back, thawing
  EXPECT_FALSE(surprised->Active());
  EXPECT_TRUE(base->Active());
  EXPECT_FALSE(smiling->Active());
  EXPECT_EQ(expression->GetFreezer().GetState(), Freezer::UNFREEZING);
  // B's second holding frame shows it, just as if it had been reached from the base: the frame
  // that took A away already counted as B's first.
  Frame(*b);
  EXPECT_TRUE(smiling->Active());
  EXPECT_FALSE(base->Active());
}

TEST_F(MeshSwitchTest, WhileTheClipPlaysATargetThatStopsHoldingKeepsItsNodes) {
  auto b = Switch();
  Face({{"jawOpen", 0.8f}});
  Frame(*b);
  Frame(*b);
  ASSERT_TRUE(surprised->Active());
  Face({});
  // Passing false leaves the clip playing, and that alone keeps A on screen although its condition
  // no longer holds.
  Frame(*b, false);
  Frame(*b, false);
  EXPECT_TRUE(surprised->Active()) << "the clip still plays";
  EXPECT_FALSE(base->Active());
  Frame(*b);
  EXPECT_FALSE(surprised->Active());
  EXPECT_TRUE(base->Active());
}

TEST_F(MeshSwitchTest, TheMouthChannelRampsOverThirtyDrivesThenHoldsAndFadesAfter) {
  // The values as written (LastMouthValue), and as the component keeps them on its 0 to 1 scale.
  auto b = Switch();
  Face({{"jawOpen", 0.8f}});
  Frame(*b);
  std::vector<double> written, kept;
  for (int f = 0; f < 32; ++f) {
    // The frame that shows the target is already drive 0 and writes 0, so index f in both vectors
    // is the number of the drive.
    Frame(*b, f == 0);  // shown on the first; the clip then plays and drives the mouth every frame
    written.push_back(b->LastMouthValue());
    kept.push_back(morph->GetChannelPercents(0, 1).value_or(-1.0));
  }
  for (int k = 0; k < 30; ++k) {
    // The written value grows by 2.5 / 30 per drive. It reaches 1.0 at k = 12, from where the
    // component keeps 1 while the written value goes on to about 2.42 at k = 29. Drive 30 then
    // jumps to 100.
    EXPECT_NEAR(written[k], 2.5 * k / 30.0, 1e-9) << "drive " << k;
    EXPECT_NEAR(kept[k], std::min(1.0, 2.5 * k / 30.0), 1e-9) << "drive " << k;
  }
  EXPECT_EQ(written[30], 100.0);
  EXPECT_EQ(written[31], 100.0);
  EXPECT_EQ(kept[30], 1.0);
  // The target goes: the fade over channels 0 to 7 that hold a value, 100 x (1 - progress), then 0.
  morph->SetChannelPercents(0, 3, 0.5);
  Face({});
  // The clip has to be stopped here, or the target would keep its nodes and the fade would not
  // begin.
  Frame(*b);
  EXPECT_EQ(morph->GetChannelPercents(0, 1), 1.0) << "100 x (1 - 0), clamped";
  // The fade does not start from a channel's own value: channel 3 goes up from 0.5 to 1. Because
  // of the clamp, a fading channel reads 1 until the progress passes 0.99.
  EXPECT_EQ(morph->GetChannelPercents(0, 3), 1.0);
  EXPECT_EQ(morph->GetChannelPercents(0, 0), 0.0) << "a channel at 0 stays";
  for (int f = 0; f < 12; ++f) Frame(*b);
  for (int c = 0; c < 8; ++c) EXPECT_EQ(morph->GetChannelPercents(0, c), 0.0) << c;
}

TEST_F(MeshSwitchTest, WithoutAMatchingScriptNothingFreezesButThePlayingClipStillDrivesTheMouth) {
  std::string config = kConfig;
  // The 16 characters run from the opening quote of the key to the colon after scrs, so the scheme
  // changes and the rest of the path stays. If the text is not in kConfig, find returns npos and
  // replace throws, which fails the test.
  config.replace(config.find("\"script\": \"scrs:"), 16, "\"script\": \"comm:");
  auto b = Switch(config);
  Face({{"jawOpen", 0.8f}});
  Frame(*b);
  Frame(*b);
  EXPECT_TRUE(surprised->Active());
  EXPECT_EQ(expression->GetFreezer().GetState(), Freezer::UNFREEZED);
  EXPECT_EQ(morph->GetChannelPercents(0, 1), 0.0) << "not on the show frame";
  Frame(*b, false);
  Frame(*b, false);
  // Without the script the show frame drives nothing, so the first playing frame writes 0 and the
  // second 2.5 x 1 / 30, about 0.083. With a matching script the show frame would already have
  // been the first drive.
  EXPECT_NEAR(morph->GetChannelPercents(0, 1).value_or(-1.0), 2.5 / 30.0, 1e-9) << "the second drive";
}

TEST_F(MeshSwitchTest, BadConfigurationsSwitchNothingAndOnlyLogTheMissingClip) {
  struct Case {
    const char* name;
    std::optional<std::string> config;  // none: a file that is not there
  };
  const Case cases[] = {
      {"no animation",
       std::string(R"({"base": "base", "targets": [{"name": ["surprised"], "condition": {}}]})")},
      {"a missing file", std::nullopt},
  };
  for (const Case& c : cases) {
    // Hidden by hand, so the check at the end can fail only if the behaviour shows the node,
    // whether or not a bad configuration gets as far as hiding its targets.
    surprised->SetActive(false);
    auto b = MeshSwitchBehavior::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(avatar));
    b->SetTracking(tracker);
    // absent.json is never written, so the path lies in an existing directory but names no file.
    // Switch() cannot be used for this, since it writes the config it is given.
    const std::string path = c.config ? dir.Write("bad.json", *c.config) : dir / "absent.json";
    b->SetConfig(path);
    // A new capture for each case keeps the counts apart: both expect exactly 3.
    corelib::LogCapture log;
    Face({{"jawOpen", 0.8f}});
    for (int f = 0; f < 3; ++f) Frame(*b);
    // The fourth frame runs without an estimate and must not add a message, so four frames give
    // three.
    estimate.reset();
    Frame(*b);
    EXPECT_EQ(log.Count("animation null"), 3u) << c.name << ": once per tracked frame";
    if (!c.config) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "json file:" + path + " not exist"));
    }
    EXPECT_FALSE(surprised->Active()) << c.name;
    EXPECT_TRUE(base->Active()) << c.name;
  }
}

}  // namespace
}  // namespace glimmora::behaviors::tracking
