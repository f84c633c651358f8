// The face expression behaviour over a scripted face tracker and a morpher of named channels: name
// binding (substring, member order, channel order), the inspector's options, the weight factors and
// the freezer, untracked frames, the three awake cases of a restored bundle, the editor's recording
// without writes, and a node without a morpher.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/facemesh/face_expression_behavior.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "platform/editor/inspector.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/text_form.h"

namespace glimmora::behaviors::facemesh {
namespace {

using face::tolmi::TrackingComponent;
using face::tolmi::TrackingEstimate;
using Strings = std::vector<std::string>;

// Gives each test a fresh scene holding a tracker and lets it build morphers and behaviours on
// demand. Tests set the face through `estimate`, step with Frame and read the result back from the
// morpher's channels.
class FaceExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("expression");
    tamrixcore::NodePtr trackerNode = Child(scene->GetRootNode(), "tracker");
    tracker =
        std::dynamic_pointer_cast<TrackingComponent>(trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    // The script reads the member each time it is called, so assigning or resetting `estimate` is
    // enough to change what the tracker reports; it captures this, so it must not be called once
    // the fixture is gone.
    tracker->SetScript([this]() -> std::optional<TrackingEstimate> { return estimate; });
  }
  void TearDown() override {
    // The flag is global and would outlive the scene, leaving later tests in editor mode, where
    // weights are recorded but not written.
    core::SetFlag(core::kEditorFlag, value::Value());
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }
  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  // A node with a morpher over channels of these names.
  tamrixcore::NodePtr Morphed(const std::string& name, const Strings& channels) {
    tamrixcore::NodePtr node = Child(scene->GetRootNode(), name);
    auto blend = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
        node->CreateComponent(tamrixcore::CT_BLENDSHAPE));
    // Targets are added in the order given, so the position of a name in `channels`, counted from
    // 0, is the channel index the tests read.
    for (const std::string& c : channels) blend->AddTarget("docs:" + c + ".mesh", c);
    node->CreateComponent(tamrixcore::CT_MORPH);
    return node;
  }
  static std::shared_ptr<tamrixcore::MorpherComponent> Morph(const tamrixcore::NodePtr& node) {
    return node->GetComponentAs<tamrixcore::MorpherComponent>(tamrixcore::CT_MORPH);
  }
  // No morpher node is set here, so Awake takes the host node itself and binds the names to its
  // channels. The tracker has to be assigned first, as the host has none to be found.
  std::shared_ptr<FaceExpressionBehavior> Behaviour(const tamrixcore::NodePtr& host) {
    auto b = FaceExpressionBehavior::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(host));
    b->Tracking = tracker;
    b->Awake();
    return b;
  }
  // Replaces the whole estimate, so names left out do not keep a weight from an earlier call. Each
  // name must be one BlendshapeIndex knows, since its result is dereferenced directly.
  void Face(std::initializer_list<std::pair<std::string_view, float>> weights) {
    TrackingEstimate e;
    for (const auto& [name, w] : weights) e.weights[*face::tolmi::BlendshapeIndex(name)] = w;
    estimate = e;
  }
  // The behaviour is not attached to the scene, so it is updated by hand, after the scene and with
  // the same time step.
  void Frame(FaceExpressionBehavior& b) {
    scene->OnUpdate(1.0 / 30.0);
    b.Update(1.0 / 30.0);
  }
  // A channel that does not exist reads as -1, which no test expects, so it cannot pass for a
  // channel at 0.
  static double Channel(const tamrixcore::NodePtr& node, std::int64_t c) {
    return Morph(node)->GetChannelPercents(0, c).value_or(-1.0);
  }

  tamrixcore::ScenePtr scene;
  std::shared_ptr<TrackingComponent> tracker;
  std::optional<TrackingEstimate> estimate;
};

// An unknown name gives "?" and not "None", so a misspelt name in a test cannot look like an
// unbound one.
std::string BindingOf(const FaceExpressionBehavior& b, std::string_view name) {
  for (std::size_t m = 0; m < kExpressionCount; ++m)
    if (kExpressionNames[m] == name) return b.Binding(m);
  return "?";
}

TEST_F(FaceExpressionTest, ChannelsBindTheFirstFreeTrackerNameTheyContainInChannelOrder) {
  struct Case {
    Strings channels;
    std::string jawOpen, jawOpenMouthClose;
  };
  // Both rows hold the same channels in a different order. In the second, jawOpenMouthClose comes
  // first and contains jawOpen, which is still free, so jawOpen takes it; the later jawOpen
  // channel contains no other free name and jawOpenMouthClose stays None. In the first row jawOpen
  // is already taken when the longer channel is reached. The eye channel binds although its
  // capital E differs from the tracker's name.
  const Case cases[] = {
      {{"Face_EyeBlink_L_01", "jawOpen", "jawOpenMouthClose"}, "jawOpen", "jawOpenMouthClose"},
      {{"Face_EyeBlink_L_01", "jawOpenMouthClose", "jawOpen"}, "jawOpenMouthClose", "None"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto b = Behaviour(Morphed("head" + std::to_string(n++), c.channels));
    EXPECT_EQ(BindingOf(*b, "eyeBlink_L"), "Face_EyeBlink_L_01");
    EXPECT_EQ(BindingOf(*b, "eyeBlink_R"), "None");
    EXPECT_EQ(BindingOf(*b, "jawOpen"), c.jawOpen);
    EXPECT_EQ(BindingOf(*b, "jawOpenMouthClose"), c.jawOpenMouthClose);
    // The inspector lists "None" first, then the channels in their order.
    const value::Value options =
        runtime::Current().Get<editor::Inspector>().Choices(value::Value(b), "jawOpen");
    // Stays empty if Choices returns no table, and the comparison below then fails.
    Strings shown;
    if (const value::Table* list = options.tablePointer())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        shown.push_back(value::ToText(list->at(i).asTable()->rawget("key")));
    Strings expected{"None"};
    expected.insert(expected.end(), c.channels.begin(), c.channels.end());
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(FaceExpressionTest, TrackedWeightsAreScaledByName) {
  tamrixcore::NodePtr head = Morphed("head", {"mouthPucker", "mouthRollLower", "eyeBlink_L", "cheekPuff"});
  auto b = Behaviour(head);
  Face({{"mouthPucker", 1.0f}, {"mouthRollLower", 1.0f}, {"eyeBlink_L", 1.0f}, {"cheekPuff", 0.4f}});
  Frame(*b);
  struct Case {
    std::int64_t channel;
    double value;
  };
  // The factor depends on the name: 0.6 for mouthPucker, 1 for mouthRollLower and 0.75 for the
  // other two, so cheekPuff at 0.4 gives 0.4 * 0.75 = 0.3.
  for (const Case c : {Case{0, 0.6}, Case{1, 1.0}, Case{2, 0.75}, Case{3, 0.3}})
    EXPECT_NEAR(Channel(head, c.channel), c.value, 1e-6) << c.channel;
  // The record is indexed by channel and holds the scaled weight, not the tracker's 1.0.
  EXPECT_NEAR(b->MorpherInfos()[0].weight, 0.6, 1e-6);
  // Without a face the channels keep their values and the freezer stays.
  estimate.reset();
  b->Freeze(true);
  Frame(*b);
  EXPECT_NEAR(Channel(head, 0), 0.6, 1e-6);
  EXPECT_EQ(b->GetFreezer().GetState(), tracking::Freezer::FREEZING) << "untracked frames do not advance it";
}

// A binding changed between frames (by the inspector, or by a new morpher node) drives the channel
// it now names from the next frame on, and the one it named before is left alone.
TEST_F(FaceExpressionTest, ABindingChangedBetweenFramesDrivesItsNewChannel) {
  tamrixcore::NodePtr head = Morphed("head", {"eyeBlink_L", "spare"});
  auto b = Behaviour(head);
  Face({{"eyeBlink_L", 0.8f}});
  Frame(*b);
  EXPECT_NEAR(Channel(head, 0), 0.6, 1e-6);
  EXPECT_EQ(Channel(head, 1), 0.0);

  ASSERT_TRUE(b->SetBound("eyeBlink_L", value::Value("spare")));
  // Rebinding does not clear the old channel, which still holds 0.6 from the frame before. It is
  // zeroed by hand so that a write through the old binding would show.
  Morph(head)->SetChannelPercents(0, 0, 0.0);
  Frame(*b);
  EXPECT_EQ(Channel(head, 0), 0.0);
  // The raw weight is still 0.8, and 0.8 * 0.75 = 0.6 now lands in the spare channel, although its
  // name does not contain the tracker's.
  EXPECT_NEAR(Channel(head, 1), 0.6, 1e-6);
  EXPECT_NEAR(b->MorpherInfos()[1].weight, 0.6, 1e-6);

  ASSERT_TRUE(b->SetBound("eyeBlink_L", value::Value(kNone)));
  // Zeroed again for the same reason: the next frame must leave it at 0.
  Morph(head)->SetChannelPercents(0, 1, 0.0);
  Frame(*b);
  EXPECT_EQ(Channel(head, 0), 0.0);
  EXPECT_EQ(Channel(head, 1), 0.0) << "an unbound name writes nothing";

  // The matching channel is second here, so a channel index kept from the old node would write to
  // the wrong place. Setting the node also binds the names afresh, which replaces the None chosen
  // above.
  tamrixcore::NodePtr other = Morphed("other", {"x", "EyeBlink_L"});
  b->SetMorpherNode(other);
  Frame(*b);
  EXPECT_NEAR(Channel(other, 1), 0.6, 1e-6);
  EXPECT_EQ(Channel(head, 0), 0.0);
}

TEST_F(FaceExpressionTest, FreezingRampsTheWrittenWeightsDown) {
  tamrixcore::NodePtr head = Morphed("head", {"eyeBlink_L"});
  auto b = Behaviour(head);
  Face({{"eyeBlink_L", 1.0f}});
  b->Freeze(true);
  Frame(*b);  // the freeze starts: unchanged
  EXPECT_NEAR(Channel(head, 0), 0.75, 1e-6);
  // The first of these ten frames still writes the full 0.75, the sixth 0.75 * 0.5 = 0.375 and the
  // tenth 0.075. Counting the starting frame, zero is reached on the twelfth.
  for (int k = 0; k < 10; ++k) {
    Frame(*b);
    EXPECT_NEAR(Channel(head, 0), 0.75 * (1.0 - k / 10.0), 1e-6) << k;
  }
  Frame(*b);
  // Compared exactly: the ramp must end at zero and not at a small remainder.
  EXPECT_EQ(Channel(head, 0), 0.0);
}

TEST_F(FaceExpressionTest, ARestoredMorpherNodeKeepsHandMadeBindingsAndNoneRebindsOnTheHost) {
  tamrixcore::NodePtr head = Morphed("head", {"eyeBlink_L", "eyeBlink_R"});
  // Restored with a morpher node: the stored values through their setters, the reference directly.
  auto kept = FaceExpressionBehavior::Make(glimmora::testing::Classes());
  kept->rawset("Node", value::Value(head));
  EXPECT_TRUE(core::SetScriptValue(value::Value(kept), "MorpherGroup", value::Value("head")));
  EXPECT_TRUE(core::SetScriptValue(value::Value(kept), "eyeBlink_L", value::Value("eyeBlink_R")));
  EXPECT_TRUE(core::SetScriptValue(value::Value(kept), "eyeBlink_R", value::Value("None")));
  // SetMorpherNode would bind the names afresh and lose the crossed bindings just restored.
  // SetBound stores the reference alone, and it must do so before Awake, which rebinds when it
  // finds no morpher node.
  kept->SetBound("MorpherNode", value::Value(head));
  kept->SetBound("Tracking", value::Value(tracker));
  kept->Awake();
  EXPECT_EQ(BindingOf(*kept, "eyeBlink_L"), "eyeBlink_R");
  EXPECT_EQ(BindingOf(*kept, "eyeBlink_R"), "None");
  ASSERT_EQ(kept->MorpherInfos().size(), 2u);
  // Both eyes get a weight, but eyeBlink_R is None, so its 0.4 must reach neither channel; channel
  // 1 gets the left eye's 0.8 * 0.75 = 0.6.
  Face({{"eyeBlink_L", 0.8f}, {"eyeBlink_R", 0.4f}});
  Frame(*kept);
  EXPECT_NEAR(Channel(head, 1), 0.6, 1e-6) << "the hand-made binding drives the right channel";
  EXPECT_EQ(Channel(head, 0), 0.0);
  // Restored without one: the host node becomes the morpher node and every name rebinds.
  auto rebound = FaceExpressionBehavior::Make(glimmora::testing::Classes());
  rebound->rawset("Node", value::Value(head));
  // The same crossed binding as above, but without a morpher node Awake does not keep it.
  EXPECT_TRUE(core::SetScriptValue(value::Value(rebound), "eyeBlink_L", value::Value("eyeBlink_R")));
  rebound->Awake();
  EXPECT_EQ(rebound->GetMorpherNode(), head);
  EXPECT_EQ(BindingOf(*rebound, "eyeBlink_L"), "eyeBlink_L");
  // The group follows the node: it becomes the name of the host, though it was never set.
  EXPECT_EQ(rebound->GetMorpherGroup(), std::optional<std::string>("head"));
  EXPECT_EQ(rebound->Tracking, nullptr) << "the host has no tracker";
}

TEST_F(FaceExpressionTest, TheEditorRecordsWithoutWriting) {
  tamrixcore::NodePtr head = Morphed("head", {"eyeBlink_L"});
  auto b = Behaviour(head);
  // Set after Awake, so the bindings are made as usual and only the frame below runs in editor
  // mode.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  Face({{"eyeBlink_L", 1.0f}});
  Frame(*b);
  EXPECT_EQ(Channel(head, 0), 0.0);
  EXPECT_NEAR(b->MorpherInfos()[0].weight, 0.75, 1e-6);
}

TEST_F(FaceExpressionTest, ANodeWithoutAMorpherLeavesEveryNameNoneAndWritesNothing) {
  tamrixcore::NodePtr head = Morphed("head", {"eyeBlink_L"});
  auto b = Behaviour(head);
  tamrixcore::NodePtr bare = Child(scene->GetRootNode(), "bare");
  // Goes through the script setter, which drops everything taken from the earlier head: the
  // morpher, the group, the records and the bindings.
  EXPECT_TRUE(core::SetScriptValue(value::Value(b), "MorpherNode", value::Value(bare)));
  EXPECT_EQ(b->MorpherComp, nullptr);
  EXPECT_FALSE(b->GetMorpherGroup());
  EXPECT_TRUE(b->MorpherInfos().empty());
  for (std::size_t m = 0; m < kExpressionCount; ++m) EXPECT_EQ(b->Binding(m), "None");
  Face({{"eyeBlink_L", 1.0f}});
  Frame(*b);
  // The head still has a channel with a matching name, so this would be 0.75 if the behaviour went
  // on driving its former morpher.
  EXPECT_EQ(Channel(head, 0), 0.0);
}

TEST(FaceExpressionConflicts, TheStrongestOfTheGroupStaysAndTheOthersAreDamped) {
  struct Case {
    double funnel, pucker, expectFunnel, expectPucker;
  };
  // The weaker of the two is multiplied by 0.2: 0.5 becomes 0.1 in the first case and 0.2 becomes
  // 0.04 in the second. On a tie the earlier entry stays and the later one is damped. jawOpen lies
  // between them in the list but outside the group, so it keeps 0.7.
  for (const Case c : {Case{0.5, 0.8, 0.1, 0.8}, Case{0.9, 0.2, 0.9, 0.04}, Case{0.5, 0.5, 0.5, 0.1}}) {
    FaceExpressionBehavior::Weights w{{"mouthFunnel", c.funnel}, {"jawOpen", 0.7}, {"mouthPucker", c.pucker}};
    // Changes the list in place and keeps its order, so the entries are checked by position.
    FaceExpressionBehavior::ProcessConflicts(w);
    EXPECT_NEAR(w[0].second, c.expectFunnel, 1e-9);
    EXPECT_NEAR(w[1].second, 0.7, 1e-9);
    EXPECT_NEAR(w[2].second, c.expectPucker, 1e-9);
  }
}

}  // namespace
}  // namespace glimmora::behaviors::facemesh
