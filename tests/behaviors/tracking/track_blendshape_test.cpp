// The blendshape tracking behaviour over a scripted face tracker and a head of morph channels: the
// correction file (ranges, symmetry, correlation in file order), the confidence fading and copying,
// the three sources (tracker, platform, hub), sending, channel matching, and the editor's undoable
// writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/tracking/bs_correction.h"
#include "behaviors/tracking/track_blendshape.h"
#include "core/global_flags.h"
#include "core/json/orvel_json.h"
#include "core/members/member_register.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/corelib/log.h"
#include "platform/editor/command_manager.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tracking {
namespace {

using avatarhub::vtuber_msg_hub;
using face::tolmi::TrackingComponent;
using face::tolmi::TrackingEstimate;

// An eighth of a second is exact in binary, so four frames add up to exactly the half second of a
// fade, without rounding error.
constexpr double kFrame = 0.125;

// The lookup's result is dereferenced unchecked, so callers must pass a name the tracker reports.
std::size_t Index(std::string_view name) {
  return *face::tolmi::BlendshapeIndex(name);
}

// A platform bridge whose face tracking the test sets, counting the calls it answers.
class PlatformAI : public host::AI {
 public:
  // Every operation is offered, so whether platform tracking is used depends on the flag, the face
  // count and the parameters below. This call is not counted.
  bool Offers(host::AIOperation) const override { return true; }
  bool GetARKitFlag() override {
    ++calls;
    return on;
  }
  std::optional<std::int64_t> GetARKitFaceNum() override {
    ++calls;
    return faces;
  }
  std::optional<host::Numbers> GetARKitParams() override {
    ++calls;
    return params;
  }
  bool on = false;
  std::int64_t faces = 0;
  host::Numbers params;
  // Raised by the three getters only. A test sets it to 0 and expects it to stay there to show
  // that the platform was not asked.
  int calls = 0;
};

class PlatformBridge : public host::Dovrapp {
 public:
  // The pointer leads into the bridge itself, so it is valid only as long as the bridge lives.
  host::AI* GetAI() override { return &ai; }
  PlatformAI ai;
};

class TrackBlendshapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("avatar");
    trackerNode = Child(scene->GetRootNode(), "tracker");
    tracker =
        std::dynamic_pointer_cast<TrackingComponent>(trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    // The script reads `estimate` each time it is called, so a test changes the face by assigning
    // that field. An empty optional means that no face is found.
    tracker->SetScript([this]() -> std::optional<TrackingEstimate> { return estimate; });
    avatar = Child(scene->GetRootNode(), "avatar");
  }
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }

  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  // A node below `parent` with a morph component over targets of these names.
  std::shared_ptr<tamrixcore::MorpherComponent> Head(const tamrixcore::NodePtr& parent,
                                                     const std::string& name,
                                                     const std::vector<std::string>& channels) {
    // Channel n of the morph component is the nth entry of `channels`, which is how the tests
    // address it in GetChannelPercents.
    tamrixcore::NodePtr node = Child(parent, name);
    auto blend = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
        node->CreateComponent(tamrixcore::CT_BLENDSHAPE));
    for (const std::string& c : channels) blend->AddTarget("docs:" + c + ".mesh", c);
    return std::dynamic_pointer_cast<tamrixcore::MorpherComponent>(
        node->CreateComponent(tamrixcore::CT_MORPH));
  }
  // Returned before Awake, so a test can still set Sending, Receiving or the correction path.
  // Without a tracker, Tracking stays unset.
  std::shared_ptr<TrackBlendshape> Behaviour(bool withTracker = true) {
    auto b = TrackBlendshape::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(avatar));
    if (withTracker) b->Tracking = tracker;
    return b;
  }
  // One frame: the tracker takes the scripted estimate, then the behaviour updates.
  void Frame(TrackBlendshape& b, double dt = kFrame) {
    // The scene goes first: its update lets the tracker take the estimate, which the behaviour
    // then reads. In the other order each check would see the face of the frame before.
    scene->OnUpdate(dt);
    b.Update(dt);
  }
  void Face(std::initializer_list<std::pair<std::string_view, float>> weights, float leftEye = 1.0f,
            float rightEye = 1.0f, float mouth = 1.0f) {
    // Each call builds a whole new estimate: names not listed fall back to 0 instead of keeping
    // the weight of an earlier call. Nothing reaches the tracker until the next Frame.
    TrackingEstimate e;
    for (const auto& [name, w] : weights) e.weights[Index(name)] = w;
    // Averages equal to the weights keep the average from being a second, hidden input in the
    // tests that use a tracker.
    e.averages = e.weights;
    e.leftEyeConfidence = leftEye;
    e.rightEyeConfidence = rightEye;
    e.mouthConfidence = mouth;
    estimate = e;
  }
  static double W(const TrackBlendshape& b, std::string_view name) {
    // -1 stands for a name that has no weight at all, which the tests must tell apart from a
    // weight of 0.
    return b.GetBlendShapeWeights().Weight(name).value_or(-1.0);
  }
  PlatformAI& Platform() {
    // The bridge is registered with the runtime and also held in `bridges`, so the returned
    // reference into it lasts for the whole test.
    auto bridge = std::make_shared<PlatformBridge>();
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    bridges.push_back(bridge);
    return bridge->ai;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr trackerNode, avatar;
  std::shared_ptr<TrackingComponent> tracker;
  std::optional<TrackingEstimate> estimate;
  std::vector<std::shared_ptr<PlatformBridge>> bridges;
};

// Rules may be compiled before or after the table gets its weights: the symmetry test fills the
// table afterwards, the correlation test beforehand.
BsCorrection Compile(std::string_view json, WeightTable& table) {
  const value::Value config = core::LoadJsonString(json);
  EXPECT_TRUE(config.tablePointer()) << json;
  return CompileBsCorrection(*config.tablePointer(), table);
}

TEST(BsCorrection, MapsARangeOntoItsTopValueAndMakesEveryResultValid) {
  WeightTable table;
  const BsCorrection c = Compile(R"({
      "a": {"min_weight": 0.2, "max_weight": 0.8},
      "b": {"min_weight": 0.2, "max_weight": 0.8, "correct": 0.7},
      "lo": {"min_weight": 0.2, "max_weight": 0.8, "use_avg": "min"},
      "hi": {"min_weight": 0.2, "max_weight": 0.8, "use_avg": "max"},
      "none": {"min_weight": 0.5, "max_weight": 0.5},
      "big": {"correct": 3}})",
                                 table);
  struct Case {
    const char* name;
    double weight, average, want;
  };
  // "a" maps 0.2..0.8 onto 0..1: (0.5 - 0.2) / 0.6 = 0.5, and "b" scales that by 0.7 to 0.35. For
  // "lo" an average above the minimum replaces it: (0.6 - 0.4) / (0.8 - 0.4) = 0.5, while an
  // average of 0.1 leaves 0.2 in force. For "hi" an average below the maximum replaces it: (0.35 -
  // 0.2) / (0.5 - 0.2) = 0.5.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Empty ranges must not divide by zero: "none" and "lo" at 0.8 with average 0.8 give 0, but "hi"
  // at 0.2 with average 0.2 gives 1. NaN becomes 0 and "big" is limited to 1. A name without a
  // range is passed through untouched, even at 1.5.
  const std::vector<Case> cases = {{"a", 0.5, 0, 0.5},    {"a", 0.1, 0, 0.0},       {"a", 0.9, 0, 1.0},
                                   {"a", 0.8, 0, 1.0},    {"b", 0.9, 0, 0.7},       {"b", 0.5, 0, 0.35},
                                   {"lo", 0.3, 0.4, 0.0}, {"lo", 0.6, 0.4, 0.5},    {"lo", 0.5, 0.1, 0.5},
                                   {"lo", 0.8, 0.8, 0.0}, {"hi", 0.6, 0.5, 1.0},    {"hi", 0.35, 0.5, 0.5},
                                   {"hi", 0.2, 0.2, 1.0}, {"none", 0.5, 0, 0.0},    {"big", 0.5, 0, 1.0},
                                   {"a", nan, 0, 0.0},    {"unlisted", 1.5, 0, 1.5}};
  for (const Case& k : cases) {
    const double got = CorrectBsWeight(c.RangeOf(k.name), k.weight, k.average);
    EXPECT_NEAR(got, k.want, 1e-12) << k.name << " " << k.weight << " avg " << k.average;
  }
  // Compared exactly, unlike the loop above, because (0.8 - 0.2) / (0.8 - 0.2) must not end a
  // rounding step below 1.
  EXPECT_EQ(CorrectBsWeight(c.RangeOf("a"), 0.8, 0), 1.0) << "the top of the range is exactly the top value";
}

TEST(BsCorrection, SymmetryAveragesPairsCloserThanTheirThreshold) {
  WeightTable table;
  const BsCorrection c = Compile(R"({"symmetry": [
      {"pair": ["a", "b"]}, {"pair": ["c", "d"], "threshold": 0.1}, {"pair": ["e", "f", "g"]},
      {"pair": ["h", "missing"]}]})",
                                 table);
  // "missing" is left out on purpose, so its pair has only one weight. "c" and "d" differ by 0.4,
  // well above their threshold of 0.1.
  for (const auto& [name, w] :
       {std::pair{"a", 0.0}, {"b", 1.0}, {"c", 0.2}, {"d", 0.6}, {"e", 0.0}, {"f", 1.0}, {"h", 0.4}})
    table.Set(name, w);
  ProcessSymmetry(c, table);
  EXPECT_EQ(table.Weight("a"), 0.5) << "no threshold: always averaged";
  EXPECT_EQ(table.Weight("b"), 0.5);
  EXPECT_EQ(table.Weight("c"), 0.2) << "a difference above the threshold stays";
  EXPECT_EQ(table.Weight("e"), 0.0) << "a pair of three names is skipped";
  EXPECT_EQ(table.Weight("h"), 0.4) << "a name without weight takes no part";
  // Reading a pair must not create an entry for a name the table lacks.
  EXPECT_FALSE(table.Weight("missing"));
}

TEST(BsCorrection, CorrelationRulesApplyInTheirOrderAndNamesInFileOrder) {
  struct Case {
    const char* name;
    const char* correlate;
    double want;  // of "x", which starts at 0.5 ("a" 0.4, "b" 0.9)
  };
  // From x = 0.5: mul gives 0.5 * 0.4 = 0.2, mul_reverse 0.5 * (1 - 0.9) = 0.05, and weighted_sum
  // 0.4 * 0.5 = 0.2, leaving out x itself and the unknown name. less_plus caps x at each other
  // weight plus its offset: 0.4 + 0.05 = 0.45 is below 0.5 and wins, 0.9 + 0.5 has no effect.
  // more_clamp lifts a weight above 0.3 to 1.
  const std::vector<Case> cases = {
      {"mul", R"({"x": {"mul": "a"}})", 0.2},
      {"mul_reverse", R"({"x": {"mul_reverse": "b"}})", 0.05},
      {"weighted_sum without itself", R"({"x": {"weighted_sum": {"a": 0.5, "x": 1.0, "nope": 1.0}}})", 0.2},
      {"less_plus", R"({"x": {"less_plus": {"a": 0.05, "b": 0.5}}})", 0.45},
      {"more_clamp", R"({"x": {"more_clamp": 0.3}})", 1.0},
      {"equal", R"({"x": {"equal": "b"}})", 0.9},
      {"unweighted names do nothing", R"({"x": {"mul": "nope", "equal": "nope"}})", 0.5},
      {"rules in order: mul then more_clamp", R"({"x": {"more_clamp": 0.3, "mul": "a"}})", 0.2},
      {"valid result", R"({"x": {"weighted_sum": {"a": 2.0, "b": 2.0}}})", 1.0},
      {"file order: a then x", R"({"a": {"equal": "b"}, "x": {"equal": "a"}})", 0.9},
      {"file order: x then a", R"({"x": {"equal": "a"}, "a": {"equal": "b"}})", 0.4},
      {"a name without weight is not made", R"({"nope": {"equal": "a"}, "x": {"mul": "a"}})", 0.2},
  };
  // The two order cases need their exact numbers. With mul first, 0.5 becomes 0.2, which is no
  // longer above 0.3; more_clamp first would end at 1.0 * 0.4 = 0.4. Between names, x copies 0.9
  // if "a" was already changed, and the old 0.4 if x comes first.
  for (const Case& k : cases) {
    // A new table for each case, since the rules write their results into it and would change the
    // next case's starting weights.
    WeightTable table;
    table.Set("x", 0.5);
    table.Set("a", 0.4);
    table.Set("b", 0.9);
    const BsCorrection c = Compile(std::string(R"({"correlate": )") + k.correlate + "}", table);
    ProcessCorrelation(c, table);
    EXPECT_NEAR(table.Weight("x").value_or(-1), k.want, 1e-12) << k.name;
    EXPECT_FALSE(table.Weight("nope")) << k.name;
  }
}

TEST_F(TrackBlendshapeTest, TheCorrectionFileCorrectsTrackedWeightsAndAnEmptyPathKeepsIt) {
  glimmora::testing::TempDir dir;
  const std::string path =
      dir.Write("correct.json", R"({"jawOpen": {"min_weight": 0.2, "max_weight": 0.8}})");
  auto b = Behaviour();
  b->SetBsCorrectConfig(path);
  b->Awake();
  Face({{"jawOpen", 0.5f}, {"mouthSmile_L", 0.3f}});
  Frame(*b);
  EXPECT_NEAR(W(*b, "jawOpen"), 0.5, 1e-6);
  // 0.1 lies below the range's minimum of 0.2. The exact 0 shows that the correction is active, as
  // the raw weight would be 0.1.
  Face({{"jawOpen", 0.1f}});
  Frame(*b);
  EXPECT_EQ(W(*b, "jawOpen"), 0.0);
  // Neither the empty path nor the missing file after it may drop the loaded ranges. At 0.9 the
  // result tells: 1.0 with the old range, 0.9 without one.
  b->SetBsCorrectConfig("");
  corelib::LogCapture log;
  // Through the member's setter, as the bundle reader and the inspector write it.
  EXPECT_TRUE(core::SetScriptValue(value::Value(b), "BsCorrectConfig", value::Value(dir / "missing.json")));
  // The member keeps the new path even though nothing could be loaded from it.
  EXPECT_EQ(b->GetBsCorrectConfig(), dir / "missing.json");
  Face({{"jawOpen", 0.9f}});
  Frame(*b);
  EXPECT_EQ(W(*b, "jawOpen"), 1.0) << "the correction loaded before stays";
  EXPECT_TRUE(log.Contains("not exist"));
  EXPECT_NEAR(W(*b, "mouthSmile_L"), 0.0, 1e-6) << "an unlisted name keeps its raw weight";
}

TEST_F(TrackBlendshapeTest, OneEyeUnreliableCopiesTheOtherSideAndBothFadeOverHalfASecond) {
  auto b = Behaviour();
  b->Awake();
  // The left eye's landmarks alone are unreliable: the right side takes the left's nine weights.
  Face({{"eyeBlink_L", 0.8f}, {"eyeBlink_R", 0.1f}, {"browDown_L", 0.6f}, {"eyeWide_R", 0.3f}}, 0.5f, 0.9f);
  Frame(*b);
  EXPECT_NEAR(W(*b, "eyeBlink_R"), 0.8, 1e-6);
  EXPECT_NEAR(W(*b, "browDown_R"), 0.6, 1e-6);
  // The left eyeWide was not scripted and is 0, and that 0 overwrites the right side's 0.3: zeros
  // are copied too.
  EXPECT_NEAR(W(*b, "eyeWide_R"), 0.0, 1e-6);
  EXPECT_NEAR(W(*b, "eyeBlink_L"), 0.8, 1e-6);
  // The right eye alone: the left side copies.
  Face({{"eyeBlink_L", 0.8f}, {"eyeBlink_R", 0.1f}}, 0.9f, 0.5f);
  Frame(*b);
  // The copy now runs the other way, so the left takes 0.1 although its own tracked weight is 0.8.
  EXPECT_NEAR(W(*b, "eyeBlink_L"), 0.1, 1e-6);
  // Both eyes: no copying; the 19 fade to 0 over 0.5 s (four frames) and stay there.
  Face({{"eyeBlink_L", 0.8f}, {"eyeBlink_R", 0.4f}, {"browInnerUp", 1.0f}, {"jawOpen", 0.6f}}, 0.5f, 0.5f);
  std::vector<double> left, right, brow, jaw;
  for (int i = 0; i < 6; ++i) {
    Frame(*b);
    left.push_back(W(*b, "eyeBlink_L"));
    right.push_back(W(*b, "eyeBlink_R"));
    brow.push_back(W(*b, "browInnerUp"));
    jaw.push_back(W(*b, "jawOpen"));
  }
  // The frame that starts a fade still shows the full weight. Each later one takes off 0.125 / 0.5
  // = 0.25, so the fifth frame reaches 0 and the sixth shows that the fade does not start over
  // while both eyes stay unreliable.
  const std::vector<double> fade = {1.0, 0.75, 0.5, 0.25, 0.0, 0.0};
  for (std::size_t i = 0; i < fade.size(); ++i) {
    // The factor multiplies each side's own tracked weight, 0.8 and 0.4. A copy between the sides
    // would make the two series equal.
    EXPECT_NEAR(left[i], 0.8 * fade[i], 1e-6) << i;
    EXPECT_NEAR(right[i], 0.4 * fade[i], 1e-6) << i;
    EXPECT_NEAR(brow[i], fade[i], 1e-6) << i;
    EXPECT_NEAR(jaw[i], 0.6, 1e-6) << "the mouth is reliable, frame " << i;
  }
  // One eye reliable again: the tracked values at once.
  Face({{"eyeBlink_L", 0.8f}, {"eyeBlink_R", 0.4f}}, 0.9f, 0.9f);
  Frame(*b);
  // There is no fade back in: the first reliable frame has the full weight.
  EXPECT_NEAR(W(*b, "eyeBlink_L"), 0.8, 1e-6);
}

TEST_F(TrackBlendshapeTest, AFadeRunsItsFullTimeAndTheMouthFadesItsNames) {
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.8f}, {"cheekPuff", 0.4f}, {"eyeBlink_L", 0.5f}});
  // A reliable frame comes first, so the fade is started by the change to a mouth confidence of
  // 0.2.
  Frame(*b);
  Face({{"jawOpen", 0.8f}, {"cheekPuff", 0.4f}, {"eyeBlink_L", 0.5f}}, 1.0f, 1.0f, 0.2f);
  Frame(*b);                                                             // the fade begins
  Face({{"jawOpen", 0.8f}, {"cheekPuff", 0.4f}, {"eyeBlink_L", 0.5f}});  // reliable again meanwhile
  std::vector<double> jaw, cheek;
  for (int i = 0; i < 5; ++i) {
    Frame(*b);
    jaw.push_back(W(*b, "jawOpen"));
    cheek.push_back(W(*b, "cheekPuff"));
    // The eye names belong to another group and keep their weight while the mouth fades.
    EXPECT_NEAR(W(*b, "eyeBlink_L"), 0.5, 1e-6);
  }
  // Recovery does not cut a running fade short. The starting frame was not recorded, so the series
  // begins at 0.75, reaches 0 in the fourth frame, and only the fifth returns to the tracked
  // weight.
  const std::vector<double> fade = {0.75, 0.5, 0.25, 0.0, 1.0};
  for (std::size_t i = 0; i < fade.size(); ++i) {
    EXPECT_NEAR(jaw[i], 0.8 * fade[i], 1e-6) << i;
    EXPECT_NEAR(cheek[i], 0.4 * fade[i], 1e-6) << i;
  }
}

TEST_F(TrackBlendshapeTest, WithoutAFaceTheTrackerNamesAreZeroAndASleepingAvatarClosesItsEyes) {
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.8f}, {"eyeBlink_L", 0.2f}});
  Frame(*b);
  // From here the script reports no face, so the weights come from the fallback and not from the
  // last estimate.
  estimate.reset();
  b->isSleep = true;
  Frame(*b);
  EXPECT_EQ(W(*b, "eyeBlink_L"), 1.0);
  EXPECT_EQ(W(*b, "eyeBlink_R"), 1.0);
  EXPECT_EQ(W(*b, "jawOpen"), 0.0);
  // This name has no place in the hub's list, yet the tracker reports it, so it must be cleared
  // too.
  EXPECT_EQ(W(*b, "jawOpenMouthClose"), 0.0);
  // The closed eyes are set anew each frame while isSleep holds. Once it is off, the next frame
  // puts them back to 0 with the other names.
  b->isSleep = false;
  Frame(*b);
  EXPECT_EQ(W(*b, "eyeBlink_L"), 0.0);
}

TEST_F(TrackBlendshapeTest, PlatformTrackingReplacesTheTrackerAndSwitchesItsNodeOffOnceForTheRuntime) {
  PlatformAI& ai = Platform();
  ai.on = true;
  ai.faces = 1;
  // Weight n is n / 100, so a value shows which position it came from. With 51 values the last
  // name, tongueOut, gets none.
  for (std::size_t n = 0; n < 51; ++n) ai.params.push_back(static_cast<double>(n) / 100.0);  // one short
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.9f}});
  Frame(*b);
  EXPECT_FALSE(trackerNode->Active()) << "the tracker's node is switched off";
  EXPECT_NEAR(W(*b, "jawOpen"), 0.24, 1e-12) << "position 24 of the platform's weights";
  EXPECT_NEAR(W(*b, "browDown_L"), 0.0, 1e-12);
  EXPECT_EQ(W(*b, "tongueOut"), -1.0) << "a missing value leaves its name without a weight";
  // A name outside the tracker's list, put in by hand to see whether the clearing below stays
  // within the tracker's names.
  b->GetBlendShapeWeights().Set("platformOnly", 0.4);
  ai.faces = 0;
  Frame(*b);
  EXPECT_EQ(W(*b, "jawOpen"), 0.0) << "no platform face: the tracker's names 0";
  EXPECT_EQ(W(*b, "platformOnly"), 0.4) << "names the tracker does not report keep theirs";

  // Switched on again by hand, so that a second switch-off by the new instance would show.
  trackerNode->SetActive(true);
  auto second = Behaviour();
  second->Awake();
  Frame(*second);
  EXPECT_TRUE(trackerNode->Active()) << "the switch happens once for all instances";

  // In the editor the platform is never asked.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  ai.calls = 0;
  Face({{"jawOpen", 0.7f}});
  Frame(*b);
  EXPECT_EQ(ai.calls, 0);
  EXPECT_NEAR(W(*b, "jawOpen"), 0.7, 1e-6);
}

TEST_F(TrackBlendshapeTest, AnInstanceWithoutTrackerLeavesTheSwitchToTheNextOne) {
  PlatformAI& ai = Platform();
  ai.on = true;
  auto receiver = Behaviour(false);
  // This instance has no tracker node to switch off, so its update must not use up the one switch
  // the runtime allows.
  receiver->Receiving = true;
  receiver->Awake();
  Frame(*receiver);
  EXPECT_TRUE(trackerNode->Active());
  auto b = Behaviour();
  b->Awake();
  Frame(*b);
  EXPECT_FALSE(trackerNode->Active());
}

TEST_F(TrackBlendshapeTest, ReceivingTakesTheHubsListByItsNamesAndLogsBadLists) {
  auto& hub = runtime::Current().Get<vtuber_msg_hub>();
  auto b = Behaviour(false);
  b->Receiving = true;
  b->Awake();
  // One value more than the hub has names. The 0.9 in the extra place must not end up under any
  // name.
  std::vector<double> list(53, 0.0);
  list[*hub.BSRevMap("jawOpen")] = 0.6;
  list[52] = 0.9;
  hub.PutBlendShapeWeights(vtuber_msg_hub::ReceivingId, list);
  corelib::LogCapture log;
  Frame(*b);
  // The message gives the received length first, then the expected one. The wrong length is
  // logged, but the list is still used.
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error,
                   "TrackBlendshape:UpdateReceivedBsWeight: unexpected bs-list-length received: 53 52"));
  EXPECT_EQ(W(*b, "jawOpen"), 0.6);
  EXPECT_EQ(W(*b, "tongueOut"), 0.0);
  // Without a tracker the table holds just the hub's 52 names, so a count of 53 would mean that
  // the extra value was given an entry.
  EXPECT_EQ(b->GetBlendShapeWeights().WeightCount(), 52u) << "the extra value is dropped";

  // With no record in the hub, the behaviour logs a different error and sets the names to 0
  // instead of keeping the last received 0.6.
  hub.Clear();
  log.Clear();
  Frame(*b);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "TrackBlendshape:UpdateReceivedBsWeight: nil bs-list received"));
  EXPECT_EQ(W(*b, "jawOpen"), 0.0);

  b->EnableUpdate = value::Num(1);  // only exactly true runs
  // A valid list of 0.5 is waiting, so jawOpen would change from 0 if the update ran.
  hub.PutBlendShapeWeights(vtuber_msg_hub::ReceivingId, std::vector<double>(52, 0.5));
  Frame(*b);
  EXPECT_EQ(W(*b, "jawOpen"), 0.0);
}

TEST_F(TrackBlendshapeTest, SendingPlacesWeightsByTheHubsNamesAndAnotherAvatarMirrorsThem) {
  auto& hub = runtime::Current().Get<vtuber_msg_hub>();
  auto sender = Behaviour();
  sender->Sending = true;
  sender->Awake();
  auto mirrorHead = Head(Child(scene->GetRootNode(), "mirror"), "head", {"jawOpen"});
  Face({{"jawOpen", 0.5f}, {"jawOpenMouthClose", 0.2f}});
  corelib::LogCapture log;
  Frame(*sender);
  // The hub has no place for this name: it is reported and left out, and the other weights are
  // still sent.
  EXPECT_EQ(log.Count("TrackBlendshape:SendBsWeight: unexpected bs-name: jawOpenMouthClose"), 1u);
  const vtuber_msg_hub::Record* sent = hub.Get(vtuber_msg_hub::SendingId);
  // These two are assertions because the lines below dereference the record and index its list.
  ASSERT_TRUE(sent && sent->bsWeightList);
  ASSERT_EQ(sent->bsWeightList->size(), 52u);
  EXPECT_NEAR((*sent->bsWeightList)[24], 0.5, 1e-6);

  auto mirror = TrackBlendshape::Make(glimmora::testing::Classes());
  // The mirror's Node must be the head's parent, since the search for morph components leaves out
  // the node itself.
  mirror->rawset("Node", value::Value(mirrorHead->GetHostNode()->GetParent()));
  mirror->Receiving = true;
  mirror->Awake();
  // The scene needs no update here because the mirror has no tracker. The sender's frame must come
  // first, as it fills the hub.
  mirror->Update(kFrame);
  EXPECT_NEAR(*mirrorHead->GetChannelPercents(0, 0), 0.5, 1e-6) << "the hub loops the sent list back";
}

TEST_F(TrackBlendshapeTest, ChannelsTakeTheLongestNameTheyHoldInAnyCase) {
  auto head =
      Head(avatar, "head", {"Face_jawOpenMouthClose_01", "FACE_JAWOPEN", "eyeblink_l_copy", "unrelated"});
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.4f}, {"jawOpenMouthClose", 0.7f}, {"mouthClose", 0.1f}, {"eyeBlink_L", 0.9f}});
  Frame(*b);
  EXPECT_NEAR(*head->GetChannelPercents(0, 0), 0.7, 1e-6);
  EXPECT_NEAR(*head->GetChannelPercents(0, 1), 0.4, 1e-6);
  EXPECT_NEAR(*head->GetChannelPercents(0, 2), 0.9, 1e-6);
  // A channel that holds no known name is not written and gets no match entry, which leaves three
  // matches for four channels.
  EXPECT_EQ(*head->GetChannelPercents(0, 3), 0.0);
  ASSERT_EQ(b->Morphers().size(), 1u);
  EXPECT_EQ(b->Morphers()[0].matches.size(), 3u);

  WeightTable& table = b->GetBlendShapeWeights();
  // "abcd" and "cdef" both occur in "xxABCDEFxx" and both have four letters, so only the order in
  // which they entered the table can decide.
  table.Set("abcd", 0.1);
  table.Set("cdef", 0.2);
  const std::optional<std::size_t> tie = b->FindMatchedTrackBsName("xxABCDEFxx");
  ASSERT_TRUE(tie);
  EXPECT_EQ(table.NameOf(*tie), "abcd") << "an equally long candidate does not replace";
  EXPECT_FALSE(b->FindMatchedTrackBsName("nothing here"));
}

TEST_F(TrackBlendshapeTest, UnmatchedMorphersAreMatchedAgainAndDevicesWalkTheTreeOnce) {
  // The head sits two levels below the avatar, so finding it also shows that the search goes
  // deeper than direct children.
  auto early = Head(Child(avatar, "group"), "early", {"custom"});
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.4f}});
  Frame(*b);
  ASSERT_EQ(b->Morphers().size(), 1u);
  EXPECT_TRUE(b->Morphers()[0].matches.empty());
  // The tracker does not report "custom", so later frames leave this 0.3 in the table. Only then
  // can the morpher, which had no match, find one.
  b->GetBlendShapeWeights().Set("custom", 0.3);
  auto late = Head(avatar, "late", {"jawOpen"});
  Frame(*b);
  EXPECT_EQ(b->Morphers()[0].matches.size(), 1u) << "matched again once the table holds its name";
  EXPECT_NEAR(*early->GetChannelPercents(0, 0), 0.3, 1e-6);
  EXPECT_EQ(b->Morphers().size(), 1u) << "on devices the tree is walked at Awake only";
  EXPECT_EQ(*late->GetChannelPercents(0, 0), 0.0);
}

TEST_F(TrackBlendshapeTest, TheWalkIsDepthFirstWithoutTheHostNode) {
  Head(avatar, "a", {"x"});
  auto own =
      std::dynamic_pointer_cast<tamrixcore::MorpherComponent>(avatar->CreateComponent(tamrixcore::CT_MORPH));
  // At this point "a" is the avatar's only child, so index 0 is "a" and the new head lies below
  // it.
  auto b1 = Head(avatar->GetChildrens()[0], "a1", {"x"});
  auto second = Head(avatar, "b", {"x"});
  auto b = Behaviour();
  b->Awake();
  // The expected order is "a", "a1", "b": a child's whole subtree comes before its next sibling.
  // The avatar's own component would make it four.
  ASSERT_EQ(b->Morphers().size(), 3u);
  EXPECT_EQ(b->Morphers()[1].component, b1);
  EXPECT_EQ(b->Morphers()[2].component, second);
  for (const auto& m : b->Morphers()) EXPECT_NE(m.component, own);
}

TEST_F(TrackBlendshapeTest, InTheEditorWritesAreUndoableAndTheTreeIsWalkedEveryFrame) {
  // Set before Awake and the first frame, so every write in this test goes through the command
  // manager.
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  auto head = Head(avatar, "head", {"jawOpen"});
  auto b = Behaviour();
  b->Awake();
  Face({{"jawOpen", 0.6f}});
  Frame(*b);
  EXPECT_NEAR(*head->GetChannelPercents(0, 0), 0.6, 1e-6);
  auto& commands = runtime::Current().Get<editor::command_manager>();
  EXPECT_EQ(commands.UndoCount(), 1u);
  auto late = Head(avatar, "late", {"jawOpen"});
  Face({{"jawOpen", 0.2f}});
  Frame(*b);
  EXPECT_NEAR(*late->GetChannelPercents(0, 0), 0.2, 1e-6) << "the editor walks the tree afresh";
  // The second frame wrote "head" and then "late", each as its own command. The first undo takes
  // back "late", the second "head", which returns to 0.6.
  EXPECT_TRUE(commands.Undo());
  EXPECT_TRUE(commands.Undo());
  EXPECT_NEAR(*head->GetChannelPercents(0, 0), 0.6, 1e-6) << "undone back to the first frame's write";
  // Redo repeats the command undone last, the write to "head", so it is back at 0.2.
  EXPECT_TRUE(commands.Redo());
  EXPECT_NEAR(*head->GetChannelPercents(0, 0), 0.2, 1e-6);
}

// Platform weights and hub lists carry no names, only positions. If one of the three orders
// shifted, weights would land on the wrong shapes without an error.
TEST(ArkitNames, TheBridgeOrderIsTheHubsAndTheTrackersOrder) {
  const vtuber_msg_hub hub;
  for (std::size_t n = 0; n < arkitBlendshapeName.size(); ++n) {
    EXPECT_EQ(hub.BSMap()[n], arkitBlendshapeName[n]) << n;
    EXPECT_EQ(hub.BSRevMap(arkitBlendshapeName[n]), n);
    EXPECT_EQ(face::tolmi::kBlendshapeNames[n], arkitBlendshapeName[n]) << n;
  }
  EXPECT_FALSE(hub.BSRevMap("jawOpenMouthClose"));
}

}  // namespace
}  // namespace glimmora::behaviors::tracking
