// The eye and head rotation behaviours over a scripted face tracker, a hand-moved timer clock and
// transform nodes: the eyes' three sources (tracker gaze, platform transforms, hub), their bounds and
// axis mode; the head bone chain's weights and blend rate; the recognition-driven head node; bad
// configuration files. Expected rotations are checked through what they do to directions (where the
// forward axis and the up axis end), derived by hand from the gaze or the angles.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "behaviors/tracking/eye_rotate_behavior.h"
#include "behaviors/tracking/head_rotation.h"
#include "core/filters/one_euro_filter.h"
#include "core/members/member_register.h"
#include "platform/avatarhub/vtuber_msg_hub.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tracking {
namespace {

using avatarhub::vtuber_msg_hub;
using face::tolmi::TrackingComponent;
using face::tolmi::TrackingEstimate;
using maths::Quaternion;
using maths::vector3;

constexpr double kFrame = 1.0 / 30.0;
// The first argument is w, so this is the quaternion of no turn.
const Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);
const vector3 kForward(0.0f, 0.0f, 1.0f), kUp(0.0f, 1.0f, 0.0f);

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Same rotation (q and -q are one rotation).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-4f) {
  // For unit quaternions the dot product is the cosine of half the angle between the rotations,
  // and the absolute value makes q and -q equal. The default tolerance of 1e-4 lets about 1.6
  // degrees pass, since a cosine of 0.9999 is a half angle of about 0.8 degrees; use a smaller one
  // where that matters.
  const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1.0f - tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult SameDirection(const vector3& a, const vector3& b, float tolerance = 1e-4f) {
  // Lengths do not count, as both vectors are normalised first. A zero vector normalises to NaN,
  // which fails the comparison and so the check.
  if (glm::length(glm::normalize(a) - glm::normalize(b)) < tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// The rotation about the axis perpendicular to (0, 0, 1) and g that turns (0, 0, 1) onto g.
Quaternion TurnTo(const vector3& g) {
  const vector3 n = glm::normalize(g);
  // n.z is the cosine of the angle between g and the forward axis. A g along that axis would make
  // the cross product zero and leave no axis to normalise, so callers must pass a gaze that points
  // off it.
  return glm::angleAxis(std::acos(n.z), glm::normalize(glm::cross(vector3(0.0f, 0.0f, 1.0f), n)));
}

// A platform bridge whose eye tracking the test sets.
class PlatformAI : public host::AI {
 public:
  // Claims each operation it is asked about, so a test steers the platform source through the
  // fields below alone.
  bool Offers(host::AIOperation) const override { return true; }
  bool GetARKitFlag() override { return on; }
  std::optional<std::int64_t> GetARKitFaceNum() override { return faces; }
  std::optional<host::Numbers> GetARKitLeftEyeTransform() override { return left; }
  std::optional<host::Numbers> GetARKitRightEyeTransform() override { return right; }
  bool on = false;
  std::int64_t faces = 0;
  // Left unset, a transform reaches the behaviour as nullopt.
  std::optional<host::Numbers> left, right;
};

class PlatformBridge : public host::Dovrapp {
 public:
  host::AI* GetAI() override { return &ai; }
  PlatformAI ai;
};

// The transform of a rotation matrix in the bridge's 16 numbers, laid out so that the conversion's
// (m9 - m6, m2 - m8, m4 - m1) are the axis terms: m[4r + c] = R(r, c), with the conjugate's sign, so
// that the converted rotation is `q` itself.
host::Numbers BridgeTransformOf(const Quaternion& q) {
  const maths::Matrix33 r = glm::mat3_cast(glm::conjugate(q));
  host::Numbers m(16, 0.0);
  // glm indexes a matrix by column first, so r[col][row] is R(row, col). The loops fill m[0] to
  // m[2], m[4] to m[6] and m[8] to m[10]; the other numbers stay 0 except m[15].
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[4 * row + col] = r[col][row];
  m[15] = 1.0;
  return m;
}

// The common setting: a scene with a scripted tracker on one node and an avatar with two eyes on
// another. The clock and the tracker script read the fixture's `now` and `estimate` when they are
// called, so a test assigns those and then runs Frame to make the behaviour see them.
class RotationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("avatar");
    tamrixcore::NodePtr trackerNode = Child(scene->GetRootNode(), "tracker");
    tracker =
        std::dynamic_pointer_cast<TrackingComponent>(trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    // An empty `estimate` stands for an untracked face; an estimate without a gaze is a different
    // case, a tracked face whose gaze is missing.
    tracker->SetScript([this]() -> std::optional<TrackingEstimate> { return estimate; });
    avatar = Child(scene->GetRootNode(), "avatar");
    // The eyes hang below this extra node, so a lookup from the avatar has to go deeper than its
    // direct children.
    tamrixcore::NodePtr face = Child(avatar, "face");
    eyeL = Transform(Child(face, "eyeL"), leftRest);
    eyeR = Transform(Child(face, "eyeR"), rightRest);
  }
  void TearDown() override {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
    // The clock function captures this fixture, so it is taken out again here; left in place, it
    // would refer to an object that is gone by the next test.
    runtime::Current().Get<corelib::ITimerSystem>().SetClock({});
  }

  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  static std::shared_ptr<tamrixcore::TransformComponent> Transform(const tamrixcore::NodePtr& node,
                                                                   const Quaternion& rest) {
    auto t = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
        node->CreateComponent(tamrixcore::CT_TRANSFORM));
    t->SetLocalRotation(rest);
    return t;
  }
  std::string EyeConfig(const std::string& body) { return dir.Write("eyes.json", body); }
  // Host node, tracker and configuration are all in place before Awake and Start. Tests that need
  // another order, or no tracker, build the behaviour themselves. The eyes' rotations at this
  // moment are what the tests expect as its rest, so set them before calling.
  std::shared_ptr<EyeRotate> Eyes(const std::string& config = R"({"nodes": ["eyeL", "eyeR"]})") {
    auto b = EyeRotate::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(avatar));
    b->Tracking = tracker;
    b->SetNodesConfig(EyeConfig(config));
    b->Awake();
    b->Start();
    return b;
  }
  // One frame: the tracker takes the scripted estimate, the clock moves, the behaviour's late update.
  void Frame(core::OrvelBehavior& b) {
    now += kFrame;
    scene->OnUpdate(kFrame);
    b.Update(kFrame);
    b.LateUpdate(kFrame);
  }
  // Replaces the whole estimate, so nothing set by an earlier Head call remains.
  void Gaze(std::optional<vector3> lookat) {
    TrackingEstimate e;
    e.lookat = lookat;
    estimate = e;
  }
  void Head(const Quaternion& rotation) {
    TrackingEstimate e;
    e.rotation = rotation;
    estimate = e;
  }
  // Registers a new bridge and hands out its AI for the test to change. `bridges` holds a shared
  // owner, which keeps the returned reference valid until the fixture goes.
  PlatformAI& Platform() {
    auto bridge = std::make_shared<PlatformBridge>();
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    bridges.push_back(bridge);
    return bridge->ai;
  }

  glimmora::testing::TempDir dir;
  double now = 100.0;
  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr avatar;
  std::shared_ptr<TrackingComponent> tracker;
  std::optional<TrackingEstimate> estimate;
  // The two rests differ in axis and angle, so a mix-up of left and right, or a rest rotation that
  // got lost, shows in the results.
  const Quaternion leftRest = glm::angleAxis(0.3f, vector3(0.0f, 0.0f, 1.0f));
  const Quaternion rightRest = glm::angleAxis(-0.2f, vector3(1.0f, 0.0f, 0.0f));
  std::shared_ptr<tamrixcore::TransformComponent> eyeL, eyeR;
  std::vector<std::shared_ptr<PlatformBridge>> bridges;
};

// --- Eyes -------------------------------------------------------------------------------------------

TEST_F(RotationTest, AGazeAheadKeepsTheEyesAtRestAndTheFirstTurnIsUnfilteredAndBoundedVertically) {
  auto b = Eyes();
  ASSERT_EQ(b->Eyes().size(), 2u);
  Gaze(vector3(0.0f, 0.0f, 1.0f));
  for (int f = 0; f < 5; ++f) Frame(*b);
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), leftRest));
  EXPECT_TRUE(SameRotation(eyeR->GetLocalRotation(), rightRest));

  // A fresh behaviour: its first tracked frame is unfiltered. y 0.5 is clamped to 0.268 (z stays 0.8,
  // no renormalising): the eye's own forward axis turns onto (0, 0.268, 0.8).
  auto fresh = Eyes();
  Gaze(vector3(0.3f, 0.5f, 0.8f));
  Frame(*fresh);
  // The eye holds rest * q, so the inverse of the rest on the left gives q, the turn in the eye's
  // own axes. Checking where q takes the forward axis needs no assumption about how the turn was
  // put together.
  const Quaternion q = glm::inverse(leftRest) * eyeL->GetLocalRotation();
  EXPECT_TRUE(SameDirection(q * kForward, vector3(0.3f, 0.268f, 0.8f)));
  EXPECT_TRUE(SameRotation(eyeR->GetLocalRotation(), rightRest * q)) << "both eyes take one rotation";
}

TEST_F(RotationTest, TheConfigurationBoundsAndOffsetsTheVerticalComponent) {
  struct Case {
    const char* config;
    float y;
    float applied;
  };
  // The applied y is (y + y_offset) * y_factor, held within plus or minus y_threshold, which is
  // 0.268 by default. The second case gives (0.05 + 0.1) * 2 = 0.3, cut to 0.268; the third gives
  // (0.1 + 0.1) * 0.5 = 0.1, inside its threshold of 1. The last shows that a value within a
  // tighter bound passes unchanged.
  const Case cases[] = {
      {R"({"nodes": ["eyeL"]})", -0.9f, -0.268f},
      {R"({"nodes": ["eyeL"], "y_offset": 0.1, "y_factor": 2})", 0.05f, 0.268f},
      {R"({"nodes": ["eyeL"], "y_offset": 0.1, "y_factor": 0.5, "y_threshold": 1})", 0.1f, 0.1f},
      {R"({"nodes": ["eyeL"], "y_threshold": 0.1})", 0.05f, 0.05f},
  };
  for (const Case& c : cases) {
    // The case before has turned this eye. It goes back to rest before the next behaviour is made,
    // or that one would start from the turned rotation.
    eyeL->SetLocalRotation(leftRest);
    auto b = Eyes(c.config);
    Gaze(vector3(0.0f, c.y, 0.9f));
    Frame(*b);
    const Quaternion q = glm::inverse(leftRest) * eyeL->GetLocalRotation();
    EXPECT_TRUE(SameDirection(q * kForward, vector3(0.0f, c.applied, 0.9f))) << c.config;
  }
}

TEST_F(RotationTest, AGazeFarOffAheadLeavesTheEyesWhileTheFilterGoesOn) {
  auto b = Eyes();
  const vector3 g1(0.2f, 0.0f, 0.95f), far(0.95f, 0.0f, 0.25f);  // far: z 0.25, below 0.259
  Gaze(g1);
  Frame(*b);
  const Quaternion afterFirst = eyeL->GetLocalRotation();
  Gaze(far);
  Frame(*b);
  // Compared exactly, not within a tolerance: an eye that is left alone holds the very same
  // numbers.
  EXPECT_EQ(eyeL->GetLocalRotation(), afterFirst) << "beyond the angle threshold the eyes stay";
  Gaze(g1);
  Frame(*b);
  // The filter saw the far gaze: the same documented filter fed the same three samples.
  core::OneEuroFilterQuat filter(kFrame, TurnTo(g1), {2.0, 0.0, 1.0});
  // The times here start at one frame while the fixture's clock starts at 100 seconds plus one
  // frame; the spacing between the samples is the same.
  filter.filter(2 * kFrame, TurnTo(far));
  const Quaternion expected = filter.filter(3 * kFrame, TurnTo(g1));
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), leftRest * expected));
  // Keeps the check above from being empty: if the filter gave back the rotation of g1 itself, the
  // test could not tell whether the far gaze had reached it. The tolerance is tight because the
  // remaining lag may be small.
  EXPECT_FALSE(SameRotation(expected, TurnTo(g1), 1e-6f)) << "the far sample counted";
}

TEST_F(RotationTest, UntrackedFramesGlideTheEyesBackToRest) {
  auto b = Eyes();
  Gaze(vector3(0.4f, 0.0f, 0.9f));
  Frame(*b);
  estimate.reset();
  // `off` lies between 0 at rest and 1 at its farthest, so starting from 1 lets the first frame
  // pass. From then on each frame may be no farther from rest than the one before, with 1e-7
  // allowed for rounding.
  float previous = 1.0f;
  for (int f = 0; f < 60; ++f) {
    Frame(*b);
    const float off = 1.0f - std::abs(glm::dot(eyeL->GetLocalRotation(), leftRest));
    EXPECT_LE(off, previous + 1e-7f) << "frame " << f;
    previous = off;
  }
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), leftRest, 1e-3f));
}

TEST_F(RotationTest, ATrackedFaceWithoutAGazeLogsAndChangesNothing) {
  auto b = Eyes();
  Gaze(std::nullopt);
  corelib::LogCapture log;
  Frame(*b);
  Frame(*b);
  // Two frames give two messages: the log is written on each such frame, not just on the first.
  EXPECT_EQ(log.Count("[Eye rotate behavior] look at is invalid!"), 2u);
  EXPECT_EQ(eyeL->GetLocalRotation(), leftRest);
  // A frame without a gaze makes no filter, so the first real gaze is still the filter's first
  // sample and is applied unsmoothed.
  EXPECT_FALSE(b->HasFilter());
}

TEST_F(RotationTest, RotateAxisZeroSwapsTheSecondAndThirdAnglesAndOtherValuesKeepThem) {
  // A gaze to the side is a turn about the vertical (the second angle); swapped, it becomes a roll
  // about the forward axis (the third), which leaves the forward axis where it is.
  const vector3 side(0.5f, 0.0f, 0.866f);
  struct Case {
    double axis;
    bool swapped;
  };
  for (const Case c : {Case{0.0, true}, Case{1.0, false}, Case{2.0, false}}) {
    // With the identity as rest, the eye's local rotation is the turn itself and needs no inverse.
    eyeL->SetLocalRotation(kIdentity);
    auto b = Eyes(R"({"nodes": ["eyeL"]})");
    // Written by its script name, not through the C++ field, so the registration of the member is
    // covered as well.
    EXPECT_TRUE(core::SetScriptValue(value::Value(b), "RotateAxis", value::Num(c.axis)));
    Gaze(side);
    Frame(*b);
    const Quaternion q = eyeL->GetLocalRotation();
    if (c.swapped) {
      EXPECT_TRUE(SameDirection(q * kForward, kForward)) << c.axis;
      // A roll by a takes the up axis to (-sin a, cos a, 0), so atan2(-x, y) gives a back. The
      // side gaze (0.5, 0, 0.866) is about 1 long and so lies asin(0.5), or 30 degrees, off ahead.
      EXPECT_NEAR(std::atan2(-(q * kUp).x, (q * kUp).y), std::asin(0.5f), 1e-4) << "a roll of the same angle";
    } else {
      EXPECT_TRUE(SameDirection(q * kForward, side)) << c.axis;
    }
  }
}

TEST_F(RotationTest, NamesThatDoNotResolveArePassedOverSoTheNextEyeMovesUp) {
  const std::string config = R"({"nodes": ["noSuchEye", "eyeR", "eyeL"]})";
  auto b = Eyes(config);
  ASSERT_EQ(b->Eyes().size(), 2u);
  EXPECT_EQ(b->Eyes()[0].node->GetName(), "eyeR");
  EXPECT_EQ(b->Eyes()[1].node->GetName(), "eyeL");
  // Entry 1 takes the left rotation.
  b->Receiving = true;
  const Quaternion left = glm::angleAxis(0.4f, kUp);
  // Only a left rotation is put on the hub. It goes to the first entry found, here eyeR, because
  // entries are matched by position and not by the name of the node.
  runtime::Current().Get<vtuber_msg_hub>().PutEyeRotation(vtuber_msg_hub::SendingId, left, std::nullopt);
  Frame(*b);
  // Exactly the received rotation, although this eye's rest is not the identity: the hub's value
  // is set without the rest and without smoothing.
  EXPECT_EQ(eyeR->GetLocalRotation(), left);
  EXPECT_EQ(eyeL->GetLocalRotation(), leftRest) << "a record without rotREye leaves entry 2";
}

TEST_F(RotationTest, SendingPutsTheAppliedRotationsOnTheHubAndAReceiverMirrorsThem) {
  auto sender = Eyes();
  sender->Sending = true;
  Gaze(vector3(0.2f, 0.1f, 0.97f));
  Frame(*sender);
  const vtuber_msg_hub::Record* record =
      runtime::Current().Get<vtuber_msg_hub>().Get(vtuber_msg_hub::ReceivingId);
  ASSERT_NE(record, nullptr);
  // Stops the test here when either side is missing, since both are dereferenced next.
  ASSERT_TRUE(record->rotLEye && record->rotREye);
  EXPECT_EQ(*record->rotLEye, eyeL->GetLocalRotation());
  EXPECT_EQ(*record->rotREye, eyeR->GetLocalRotation());
  // A second avatar receiving: without a tracker it still runs.
  tamrixcore::NodePtr other = Child(scene->GetRootNode(), "other");
  auto otherEye = Transform(Child(other, "eyeL"), kIdentity);
  auto receiver = EyeRotate::Make(glimmora::testing::Classes());
  receiver->rawset("Node", value::Value(other));
  receiver->Receiving = true;
  receiver->SetNodesConfig(EyeConfig(R"({"nodes": ["eyeL"]})"));
  receiver->Awake();
  // This behaviour has neither a tracker nor a Start call behind it; Awake and the configuration
  // are enough for receiving.
  Frame(*receiver);
  // What crosses the hub is the sender's whole local rotation, with its rest included, not just
  // the turn made by the gaze.
  EXPECT_EQ(otherEye->GetLocalRotation(), *record->rotLEye);
}

TEST_F(RotationTest, PlatformTrackingSetsTheConvertedTransformsWithoutTheStartRotations) {
  PlatformAI& ai = Platform();
  ai.on = true;
  auto b = Eyes();
  b->Sending = true;
  Frame(*b);
  EXPECT_EQ(eyeL->GetLocalRotation(), kIdentity) << "no face: identities, not the start rotations";
  EXPECT_EQ(eyeR->GetLocalRotation(), kIdentity);
  // An axis off all three coordinate axes makes x, y and z all nonzero, so a swapped term or a
  // wrong sign in the conversion would show. The right eye turns another way, which would show the
  // two sides exchanged.
  const Quaternion left = glm::angleAxis(0.3f, glm::normalize(vector3(1.0f, 2.0f, 0.5f)));
  const Quaternion right = glm::angleAxis(-0.5f, kUp);
  ai.faces = 1;
  ai.left = BridgeTransformOf(left);
  ai.right = BridgeTransformOf(right);
  Frame(*b);
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), left));
  EXPECT_TRUE(SameRotation(eyeR->GetLocalRotation(), right));
  const vtuber_msg_hub::Record* record =
      runtime::Current().Get<vtuber_msg_hub>().Get(vtuber_msg_hub::ReceivingId);
  ASSERT_TRUE(record && record->rotLEye);
  EXPECT_EQ(*record->rotLEye, eyeL->GetLocalRotation());
  // Not the platform's in the editor-less tracker path once the flag drops.
  ai.on = false;
  // The same behaviour object returns to the tracker, so the flag is read as frames run and not
  // once at Awake. A gaze straight ahead must then bring the rest rotation back in place of the
  // platform's.
  Gaze(vector3(0.0f, 0.0f, 1.0f));
  Frame(*b);
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), leftRest));
}

TEST_F(RotationTest, AnEyeNodeDeletedSinceTheLookupIsPassedOverOnEverySource) {
  auto b = Eyes();
  b->Sending = true;
  // Deleted after the lookup, so the behaviour still lists an entry for it and has to find out
  // while running that the node is gone.
  scene->DeleteNode(b->Eyes()[0].node);
  Gaze(vector3(0.3f, 0.0f, 0.95f));
  Frame(*b);
  EXPECT_FALSE(SameRotation(eyeR->GetLocalRotation(), rightRest)) << "the other eye still follows";
  const vtuber_msg_hub::Record* record =
      runtime::Current().Get<vtuber_msg_hub>().Get(vtuber_msg_hub::ReceivingId);
  ASSERT_TRUE(record && record->rotLEye);
  // Rotations are collected from the eyes that still exist, so the right eye's comes first and
  // takes the left slot, which leaves rotREye empty.
  EXPECT_EQ(*record->rotLEye, eyeR->GetLocalRotation()) << "the first rotation collected";
  EXPECT_FALSE(record->rotREye);
  b->Receiving = true;
  Frame(*b);  // entry 1 is gone: the received left rotation goes nowhere
  PlatformAI& ai = Platform();
  ai.on = true;
  b->Receiving = false;
  Frame(*b);
  // The flag is on but the face count is 0, so the platform source writes the identity to the eye
  // that is left.
  EXPECT_EQ(eyeR->GetLocalRotation(), kIdentity);
}

TEST(EyeTransformRotation, TheSixteenNumbersGiveTheRotationOrTheIdentity) {
  const Quaternion turn = glm::angleAxis(0.7f, glm::normalize(vector3(0.2f, 1.0f, -0.4f)));
  host::Numbers fifteen = BridgeTransformOf(turn);
  fifteen.pop_back();
  host::Numbers belowMinusOne(16, 0.0);
  // Here 1 + trace is -0.5, which has no real square root to take w from.
  belowMinusOne[0] = belowMinusOne[5] = belowMinusOne[10] = -0.5;  // trace -1.5
  host::Numbers halfTurn(16, 0.0);                                 // trace -1: w 0, below 0.0001
  halfTurn[0] = 1.0;
  halfTurn[5] = halfTurn[10] = -1.0;
  host::Numbers written(16, 0.0);  // trace 2, w = √3 / 2, and the axis terms straight from the formula
  written[0] = written[5] = 1.0;
  // m[9] - m[6] is 0.6 - (-0.6) = 1.2; divided by 4w = 3.464 and with its sign turned, it gives x
  // = -0.346. This matrix is no rotation: w and x squared add up to about 0.87, so the expected
  // values also show that the result is not normalised.
  written[9] = 0.6;
  written[6] = -0.6;
  const float w = std::sqrt(3.0f) / 2.0f;
  struct Case {
    const char* name;
    std::optional<host::Numbers> numbers;
    Quaternion expected;
  };
  const Case cases[] = {
      {"none", std::nullopt, kIdentity},
      {"fifteen numbers", fifteen, kIdentity},
      {"trace below -1", belowMinusOne, kIdentity},
      {"w below 0.0001", halfTurn, kIdentity},
      {"a rotation", BridgeTransformOf(turn), turn},
      {"the formula", written, Quaternion(w, -1.2f / (4.0f * w), 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    const Quaternion q = EyeTransformRotation(c.numbers);
    // Each component is compared by itself, not through SameRotation, so sign and length count
    // too.
    EXPECT_NEAR(q.w, c.expected.w, 1e-5) << c.name;
    EXPECT_NEAR(q.x, c.expected.x, 1e-5) << c.name;
    EXPECT_NEAR(q.y, c.expected.y, 1e-5) << c.name;
    EXPECT_NEAR(q.z, c.expected.z, 1e-5) << c.name;
  }
}

TEST_F(RotationTest, AwakeTakesTheHostsTrackerAndTheConfigurationWaitsForAHostNode) {
  tamrixcore::NodePtr host = Child(scene->GetRootNode(), "host");
  auto own = std::dynamic_pointer_cast<TrackingComponent>(host->CreateComponent(face::tolmi::CT_TRACK));
  Transform(Child(host, "eyeL"), kIdentity);
  auto b = EyeRotate::Make(glimmora::testing::Classes());
  // As a bundle restore writes it: before the host node is set.
  EXPECT_TRUE(
      core::SetScriptValue(value::Value(b), "NodesConfig",
                           value::Value(EyeConfig(R"({"nodes": ["eyeL"], "angle_threshold": 0.5})"))));
  // Without a host node there is nowhere to look the names up, yet the numbers of the file already
  // apply.
  EXPECT_TRUE(b->Eyes().empty());
  EXPECT_DOUBLE_EQ(b->Config().angle_threshold, 0.5);
  b->rawset("Node", value::Value(host));
  b->Awake();
  // Tracking was never assigned: Awake takes the component on the host node itself, although the
  // fixture's scene holds another tracker, and only then are the configured names resolved.
  EXPECT_EQ(b->Tracking, own);
  ASSERT_EQ(b->Eyes().size(), 1u);
  // The fixture's avatar has an eyeL as well, so the parent tells that the lookup began at the
  // host node.
  EXPECT_EQ(b->Eyes()[0].node->GetParent(), host);
}

TEST_F(RotationTest, AnUnreadableConfigurationLogsAndKeepsThePreviousOne) {
  auto b = Eyes(R"({"nodes": ["eyeL", "eyeR"], "y_threshold": 0.4})");
  EXPECT_DOUBLE_EQ(EyeRotate::Make(glimmora::testing::Classes())->Config().y_threshold, 0.268)
      << "defaults before any file";
  corelib::LogCapture log;
  const std::string missing = dir / "missing.json";
  // The write itself succeeds; a file that cannot be read shows only in the log and in the
  // configuration staying as it was.
  EXPECT_TRUE(core::SetScriptValue(value::Value(b), "NodesConfig", value::Value(missing)));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "json file:" + missing + " not exist"));
  EXPECT_DOUBLE_EQ(b->Config().y_threshold, 0.4);
  EXPECT_EQ(b->Eyes().size(), 2u);
  const std::string broken = dir.Write("broken.json", "{\"nodes\": [");
  EXPECT_TRUE(core::SetScriptValue(value::Value(b), "NodesConfig", value::Value(broken)));
  EXPECT_EQ(b->Eyes().size(), 2u);
  Gaze(vector3(0.0f, 0.0f, 1.0f));
  Frame(*b);
  // After two failed loads the eyes still follow the tracker with the old entries.
  EXPECT_TRUE(SameRotation(eyeL->GetLocalRotation(), leftRest));
}

// --- Head bones -------------------------------------------------------------------------------------

class HeadBonesTest : public RotationTest {
 protected:
  void SetUp() override {
    // Has to run first, since the bones are attached below the avatar it creates.
    RotationTest::SetUp();
    tamrixcore::NodePtr neck = Child(avatar, "neck");
    tamrixcore::NodePtr head = Child(neck, "head");
    tamrixcore::NodePtr top = Child(head, "top");
    necks = Transform(neck, rest[0]);
    heads = Transform(head, rest[1]);
    tops = Transform(top, rest[2]);
    host = Child(Child(scene->GetRootNode(), "rig"), "driver");  // the bones lie in another branch
  }
  template <class B>
  std::shared_ptr<B> Bones(const std::string& config, double rate = 0.0) {
    auto b = B::Make(glimmora::testing::Classes());
    b->rawset("Node", value::Value(host));
    b->Tracking = tracker;
    // The rate goes to HeadBlendBehavior alone; with any other type the argument has no effect.
    if constexpr (std::is_same_v<B, HeadBlendBehavior>) b->Track_Ani_Rate = rate;
    b->SetHeadConfig(dir.Write("head.json", config));
    // Tracker, host and configuration are set by now, and the bones hold the rotations that the
    // blending tests expect as the initial ones.
    b->Awake();
    return b;
  }

  const Quaternion rest[3] = {glm::angleAxis(0.2f, kUp), glm::angleAxis(-0.3f, vector3(1.0f, 0.0f, 0.0f)),
                              glm::angleAxis(0.1f, kForward)};
  const Quaternion r = glm::angleAxis(0.8f, glm::normalize(vector3(0.3f, 1.0f, 0.2f)));
  tamrixcore::NodePtr host;
  std::shared_ptr<tamrixcore::TransformComponent> necks, heads, tops;
};

TEST_F(HeadBonesTest, EachBoneTakesItsShareOfTheHeadRotation) {
  const std::string config = R"({"nodes": ["neck", "head", "top"], "weight": [0, 0.5, 1]})";
  // The axis of `r` with half its angle, 0.4 of 0.8 radians, which is what a weight of 0.5 must
  // give.
  const Quaternion half = glm::angleAxis(0.4f, glm::normalize(vector3(0.3f, 1.0f, 0.2f)));
  Head(r);
  {
    auto b = Bones<HeadBehavior>(config);
    Frame(*b);
    // HeadBehavior puts the weighted rotation in place of the bone's own, so even weight 0 wipes
    // out the rest. The blending behaviour further down multiplies it onto the initial rotation
    // instead, and there weight 0 leaves the bone at rest.
    EXPECT_TRUE(SameRotation(necks->GetLocalRotation(), kIdentity)) << "weight 0: the identity";
    EXPECT_TRUE(SameRotation(heads->GetLocalRotation(), half)) << "weight 0.5: half the angle";
    EXPECT_TRUE(SameRotation(tops->GetLocalRotation(), r)) << "weight 1: the whole rotation";
  }
  // The first behaviour has overwritten all three bones. They go back to rest before the second is
  // made, because its expected results build on these rotations.
  necks->SetLocalRotation(rest[0]);
  heads->SetLocalRotation(rest[1]);
  tops->SetLocalRotation(rest[2]);
  {
    auto b = Bones<HeadBlendBehavior>(config);
    Frame(*b);
    EXPECT_TRUE(SameRotation(necks->GetLocalRotation(), rest[0])) << "weight 0, rate 0: the initial rotation";
    EXPECT_TRUE(SameRotation(heads->GetLocalRotation(), rest[1] * half));
    EXPECT_TRUE(SameRotation(tops->GetLocalRotation(), rest[2] * r));
  }
}

TEST_F(HeadBonesTest, AnIdentityTrackerGivesHeadBehaviorsBonesTheIdentityWhateverTheirRest) {
  Head(kIdentity);
  // Any share of no turn is no turn, so the weights may differ freely without changing the result.
  auto b = Bones<HeadBehavior>(R"({"nodes": ["neck", "head", "top"], "weight": [1, 0.3, 0.7]})");
  Frame(*b);
  for (const auto& t : {necks, heads, tops}) EXPECT_TRUE(SameRotation(t->GetLocalRotation(), kIdentity));
}

TEST_F(HeadBonesTest, TheRateBlendsTowardsTheRotationTheUpdateFound) {
  Head(r);
  auto keep = Bones<HeadBlendBehavior>(R"({"nodes": ["neck", "head"], "weight": [1, 1]})", 1.0);
  const Quaternion animated[2] = {glm::angleAxis(1.0f, kForward), glm::angleAxis(-0.6f, kUp)};
  // Written after the behaviour was set up, so the bones now differ from their initial rotations.
  // At rate 1 they must keep these, not go back to rest.
  necks->SetLocalRotation(animated[0]);
  heads->SetLocalRotation(animated[1]);
  Frame(*keep);
  EXPECT_TRUE(SameRotation(necks->GetLocalRotation(), animated[0])) << "rate 1 keeps the bone";
  EXPECT_TRUE(SameRotation(heads->GetLocalRotation(), animated[1]));
  // Rate 0.5 over frames with nothing else writing: the bone closes half the gap to its target each
  // frame (the blend is computed before any bone is set, so the chain order does not matter).
  necks->SetLocalRotation(rest[0]);
  // Made with the neck back at rest, so that its initial rotation is rest[0] and not the animated
  // one. The earlier behaviour no longer runs and cannot write to the neck.
  auto blend = Bones<HeadBlendBehavior>(R"({"nodes": ["neck"], "weight": [1]})", 0.5);
  const Quaternion target = rest[0] * r;
  float gap = glm::angle(glm::inverse(target) * necks->GetLocalRotation());
  for (int f = 0; f < 4; ++f) {
    Frame(*blend);
    const float next = glm::angle(glm::inverse(target) * necks->GetLocalRotation());
    // The target is the rest turned by `r`, so the gap starts at 0.8 radians and goes 0.4, 0.2,
    // 0.1, 0.05 over the four frames.
    EXPECT_NEAR(next, gap / 2.0f, 1e-3f) << "frame " << f;
    gap = next;
  }
}

TEST_F(HeadBonesTest, MissingBonesKeepTheirPlaceAndBonesWithoutAWeightAreLeftAlone) {
  Head(r);
  auto b = Bones<HeadBehavior>(R"({"nodes": ["neck", "noSuchBone", "head", "top"], "weight": [1, 0.5, 0]})");
  ASSERT_EQ(b->Bones().size(), 4u);
  // Unlike the eyes, a bone that is not found keeps an entry, with a null transform. Weights are
  // matched by position, so dropping the entry would give head the 0.5 meant for the missing bone.
  EXPECT_EQ(b->Bones()[1].transform, nullptr);
  Frame(*b);
  EXPECT_TRUE(SameRotation(necks->GetLocalRotation(), r));
  EXPECT_TRUE(SameRotation(heads->GetLocalRotation(), kIdentity)) << "head keeps its own weight 0";
  // Three weights for four names leave top without one. That differs from weight 0, which would
  // have set it to the identity.
  EXPECT_EQ(tops->GetLocalRotation(), rest[2]) << "no weight: left alone";
}

TEST_F(HeadBonesTest, AnUnreadableConfigurationLogsAndKeepsThePreviousBones) {
  auto b = Bones<HeadBlendBehavior>(R"({"nodes": ["neck"], "weight": [1]})");
  corelib::LogCapture log;
  const std::string missing = dir / "nothing.json";
  EXPECT_TRUE(core::SetScriptValue(value::Value(b), "HeadConfig", value::Value(missing)));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "json file:" + missing + " not exist"));
  ASSERT_EQ(b->Names().size(), 1u);
  Head(r);
  Frame(*b);
  // The old bone and its weight still work, with the rotation applied on top of the neck's rest.
  EXPECT_TRUE(SameRotation(necks->GetLocalRotation(), rest[0] * r));
  // No tracker, or no names: nothing moves.
  auto idle = HeadBehavior::Make(glimmora::testing::Classes());
  idle->rawset("Node", value::Value(host));
  idle->Awake();
  necks->SetLocalRotation(rest[0]);
  Frame(*idle);
  EXPECT_EQ(necks->GetLocalRotation(), rest[0]);
}

// --- Recognition-driven head ------------------------------------------------------------------------

TEST_F(RotationTest, TrackHeadRotTurnsItsNodeByTheFirstFacesAngles) {
  tamrixcore::NodePtr rec = Child(scene->GetRootNode(), "recognition");
  auto recognition = std::dynamic_pointer_cast<vision::RecognitionComponent>(
      rec->CreateComponent(vision::CT_CV_RECOGNITION));
  // A cast to the wrong type gives null too, so this covers both the creation and the type.
  ASSERT_NE(recognition, nullptr);
  tamrixcore::NodePtr head = Child(scene->GetRootNode(), "head");
  const Quaternion start = glm::angleAxis(0.5f, kUp);
  auto t = Transform(head, start);
  auto b = TrackHeadRot::Make(glimmora::testing::Classes());
  b->rawset("Node", value::Value(head));
  b->recognition = recognition;
  b->Awake();
  EXPECT_TRUE(SameRotation(b->StartRotation(), start));
  // Builds nested tables with keys from 1: a list of persons under 1, and each face as 221 numbers
  // that are 0 except for the three angles at 217, 219 and 221. With `second` set, the face stands
  // under person 2 and there is no person 1.
  auto result = [](float pitch, float yaw, float roll, bool second) {
    auto face = value::Table::Make();
    for (std::int64_t k = 1; k <= 221; ++k) face->rawset(value::Int(k), value::Num(0.0));
    face->rawset(value::Int(217), value::Num(pitch));
    face->rawset(value::Int(219), value::Num(yaw));
    face->rawset(value::Int(221), value::Num(roll));
    auto persons = value::Table::Make();
    persons->rawset(value::Int(second ? 2 : 1), value::Value(face));
    auto all = value::Table::Make();
    all->rawset(value::Int(1), value::Value(persons));
    return value::Value(all);
  };
  recognition->SetResult(result(0.0f, 0.0f, 0.0f, false));
  Frame(*b);
  EXPECT_TRUE(SameRotation(t->GetWorldRotation(), start)) << "angles 0: the start rotation";
  // A fresh one sees a yaw of 30 degrees first (unfiltered): the forward axis turns 30 degrees about
  // the vertical, after the start rotation.
  t->SetLocalRotation(start);
  // Made after the node is back at `start`, since Awake takes the start rotation from it. A new
  // object also has no earlier sample, so its first angles are not smoothed against the zeros seen
  // before.
  auto fresh = TrackHeadRot::Make(glimmora::testing::Classes());
  fresh->rawset("Node", value::Value(head));
  fresh->recognition = recognition;
  fresh->Awake();
  recognition->SetResult(result(0.0f, 30.0f, 0.0f, false));
  Frame(*fresh);
  const vector3 turned(std::sin(Radians(30.0f)), 0.0f, std::cos(Radians(30.0f)));
  // The node holds start * turn, so the inverse of the start on the left leaves the turn alone. A
  // yaw of 30 degrees takes the forward axis to (0.5, 0, 0.866), towards positive x.
  EXPECT_TRUE(SameDirection(glm::inverse(start) * (t->GetWorldRotation() * kForward), turned));
  const Quaternion after = t->GetWorldRotation();
  // The pitch of 10 belongs to person 2. Had the behaviour taken whichever face it found, the node
  // would move here.
  recognition->SetResult(result(10.0f, 0.0f, 0.0f, true));  // no first person
  Frame(*fresh);
  EXPECT_EQ(t->GetWorldRotation(), after) << "no face: the node stays";
}

}  // namespace
}  // namespace glimmora::behaviors::tracking
