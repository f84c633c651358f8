// The gesture prototype: the simulated gesture source's quarters, the gesture nodes ticked by a
// GestureAnimation's own tree, and its loading of tree files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "sticker/gesture/gesture_action.h"
#include "sticker/gesture/gesture_animation.h"
#include "sticker/gesture/gesture_nodes.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::gesture {
namespace {

// One point with the answers expected for the two gesture names; both are false where the point
// belongs to neither hand.
struct PointCase {
  maths::vector2 point;
  bool left, right;
};

TEST(GestureAction, SeesAHandOnlyStrictlyInsideItsUpperQuarter) {
  // The two hits have x on either side of 0 and y between 0 and 1. The misses lie on a border of
  // those quarters (x = 0, y = 1, x = -1, y = 0) or below the middle, so the comparisons must stay
  // strict: (0.5, 1.0) is already outside.
  const PointCase cases[] = {
      {{-0.5f, 0.5f}, true, false},  {{0.5f, 0.5f}, false, true},    {{0.0f, 0.5f}, false, false},
      {{0.5f, 1.0f}, false, false},  {{-1.0f, 0.5f}, false, false},  {{-0.5f, 0.0f}, false, false},
      {{0.5f, -0.5f}, false, false}, {{-0.5f, -0.5f}, false, false},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
    // A new source for each case, so no point from an earlier case can answer for this one.
    GestureAction action;
    action.SetSimulateActionPoint(c.point);
    EXPECT_EQ(action.isAction("Left_hand_up"), c.left);
    EXPECT_EQ(action.isAction("right_hand_up"), c.right);
  }
}

TEST(GestureAction, SeesNothingBeforeAPointAndComparesNamesExactly) {
  GestureAction action;
  // With no point set, both names answer false, so a tree may ask before the first touch.
  EXPECT_FALSE(action.isAction("Left_hand_up"));
  EXPECT_FALSE(action.isAction("right_hand_up"));
  action.SetSimulateActionPoint({-0.5f, 0.5f});
  EXPECT_TRUE(action.isAction("Left_hand_up"));
  // The two names differ in the case of their first letter, capital L but small r, and a tree file
  // must spell them just so.
  EXPECT_FALSE(action.isAction("left_hand_up"));
  action.SetSimulateActionPoint({0.5f, 0.5f});
  EXPECT_TRUE(action.isAction("right_hand_up"));
  EXPECT_FALSE(action.isAction("Right_hand_up"));
  EXPECT_FALSE(action.isAction("Palm"));
  EXPECT_EQ(action.ToString(), "GestureAction");
}

TEST(GestureNodes, OnlyAnAbsentOrExactLowerCaseFalseLoopFlagStopsLooping) {
  // Only a missing value and the exact string "false" mean play once. The empty string, the
  // boolean false and the integer 0 all mean loop, because the test is on the text and not on
  // truth.
  EXPECT_FALSE(LoopFlag(value::Value()));
  EXPECT_FALSE(LoopFlag(value::Value::string("false")));
  EXPECT_TRUE(LoopFlag(value::Value::string("False")));
  EXPECT_TRUE(LoopFlag(value::Value::string("true")));
  EXPECT_TRUE(LoopFlag(value::Value::string("")));
  EXPECT_TRUE(LoopFlag(value::Bool(false)));
  EXPECT_TRUE(LoopFlag(value::Int(0)));
}

class GestureAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::emptyimage::Initialize(runtime::Current());
    files().SetRoot("docs:", docs.path().string());
    // The clock is the fixture's own field, so a test moves time by assigning to it and nothing
    // depends on real time.
    animation = GestureAnimation::Create(runtime::Current(), [this] { return now; });
  }
  static corelib::IFileSystem& files() { return runtime::Current().Get<corelib::IFileSystem>(); }
  // Writes the text over the same file each time and loads it through the root set in SetUp; the
  // result is that of Load, false for a refused tree.
  bool LoadTree(const std::string& text) {
    docs.Write("tree.json", text);
    return animation->Load("docs:tree.json");
  }

  glimmora::testing::TempDir docs;
  double now = 100;
  // Declared last, so it is destroyed first, while the clock value its lambda reads still exists.
  std::shared_ptr<GestureAnimation> animation;
};

// There is no alpha pattern here, so the sequence plays colour only. The folder holds no pictures,
// yet the reader is still created, which is all that the test using it needs.
constexpr const char* kPlayTree = R"({"root": "play", "nodes": {
  "play": {"name": "PlayAnimation", "properties":
           {"Path": "docs:seq", "rgbtexture": "f%02d.png", "fps": 12, "isloop": "False"}}}})";

TEST_F(GestureAnimationTest, PlayAnimationStartsItsSequenceOnceInTheTreesLife) {
  ASSERT_TRUE(LoadTree(kPlayTree));
  animation->Update();
  // The address is kept to compare after three more updates: a node that started the sequence on
  // every tick would put another reader in its place.
  const render::AsyncTexture* first = animation->sequenceAnimation->imagereader.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(animation->sequenceAnimation->played.folder, "docs:seq");
  EXPECT_EQ(animation->sequenceAnimation->played.colourFormat, "f%02d.png");
  EXPECT_DOUBLE_EQ(animation->sequenceAnimation->played.fps, 12);
  EXPECT_TRUE(animation->sequenceAnimation->played.repeat);  // "False" is not "false"
  EXPECT_FALSE(animation->sequenceAnimation->played.alphaFormat);
  for (int i = 0; i < 3; ++i) animation->Update();
  EXPECT_EQ(animation->sequenceAnimation->imagereader.get(), first);
}

TEST_F(GestureAnimationTest, UpdatesMeasureTheTimeBetweenThem) {
  ASSERT_TRUE(LoadTree(kPlayTree));
  now = 100.25;
  animation->Update();
  // The animation was created with the clock at 100, so the first step is 100.25 - 100 = 0.25. The
  // next is 101 - 100.25 = 0.75, because each update moves the start time to its own.
  EXPECT_DOUBLE_EQ(animation->def, 0.25);
  now = 101;
  animation->Update();
  EXPECT_DOUBLE_EQ(animation->def, 0.75);
  EXPECT_DOUBLE_EQ(animation->begintime, 101);
}

TEST_F(GestureAnimationTest, TheTreeReadsTheGesturePointAndTurnsTheQuadWhileItIsSeen) {
  // The sequence reaches its second child only when the first succeeds, so the quad turns only in
  // updates where the right hand is seen.
  ASSERT_TRUE(LoadTree(R"({"root": "s", "nodes": {
    "s": {"name": "Sequence", "children": ["seen", "turn"]},
    "seen": {"name": "isAction", "properties": {"Action": "right_hand_up"}},
    "turn": {"name": "RotateAnimation", "properties": {"Radian": 0.5}}}})"));
  const maths::Quaternion start = animation->sequenceAnimation->rotation;
  animation->Update();
  EXPECT_EQ(animation->sequenceAnimation->rotation, start);
  animation->SetSimulateActionPoint({0.5f, 0.5f});
  animation->Update();
  animation->Update();
  const maths::Quaternion turned = animation->sequenceAnimation->rotation;
  // A turn by angle a about z has w = cos(a / 2) and z = sin(a / 2): for a = 1, z is sin(0.5). The
  // absolute values are needed because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(2.0f * std::acos(std::abs(turned.w)), 1.0f, 1e-4f);  // two turns of 0.5 about z
  EXPECT_NEAR(std::abs(turned.z), std::sin(0.5f), 1e-4f);
}

TEST_F(GestureAnimationTest, UpdateAnimationFailsWithoutAPlayingSequence) {
  // No node here starts a sequence, so the update node finds none playing, and ticking it must not
  // start one.
  ASSERT_TRUE(LoadTree(R"({"root": "i", "nodes": {
    "i": {"name": "Inverter", "child": "u"}, "u": {"name": "UpdateAnimation"}}})"));
  animation->Update();
  EXPECT_FALSE(animation->sequenceAnimation->playing);
}

TEST_F(GestureAnimationTest, AMissingOrRefusedTreeIsLoggedAndLeavesTheTreeEmpty) {
  corelib::LogCapture log;
  EXPECT_FALSE(animation->Load("docs:absent.json"));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "GestureAnimation: main config docs:absent.json is not exist"));
  // Refused for a node name that is not known; the next one is refused as JSON that breaks off.
  EXPECT_FALSE(LoadTree(R"({"root": "a", "nodes": {"a": {"name": "Jump"}}})"));
  EXPECT_FALSE(LoadTree("{\"root\": "));
  std::string values = "0";
  // Each step adds two characters, so the list alone is about 1.2 million characters long. The
  // tree around it is a plain single node, and the log line shows that size is the reason for the
  // refusal.
  for (int i = 0; i < 600000; ++i) values += ",0";
  EXPECT_FALSE(LoadTree(R"({"root": "a", "nodes": {"a": {"name": "Succeeder", "properties": {"x": [)" +
                        values + "]}}}}"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GestureAnimation: docs:tree.json is too large"));
  EXPECT_EQ(animation->behaviortree->root(), nullptr);
  animation->Update();  // ticks nothing
  EXPECT_FALSE(animation->sequenceAnimation->imagereader);
}

TEST_F(GestureAnimationTest, TheGestureSourceIsOnTheBoard) {
  // Addresses are compared, since the board must hold the very object that receives the points and
  // not a second source.
  EXPECT_EQ(animation->blackboard.get("gestureaction").tablePointer(), animation->gestureaction.get());
  EXPECT_EQ(animation->ToString(), "GestureAnimation");
}

TEST(GestureAnimationResources, TheBundledTreePlaysOnceAHandIsUp) {
  render::emptyimage::Initialize(runtime::Current());
  auto animation = GestureAnimation::Create(runtime::Current());
  // This test sets no root itself and so loads the tree by its real path; a change to that file
  // that drops the hand condition or the playing shows up here.
  ASSERT_TRUE(animation->Load("docs:bodyeffect/testbehavior.json"));
  animation->Update();
  EXPECT_FALSE(animation->sequenceAnimation->imagereader);
  animation->SetSimulateActionPoint({-0.5f, 0.5f});
  animation->Update();
  EXPECT_TRUE(animation->sequenceAnimation->imagereader);
}

}  // namespace
}  // namespace glimmora::sticker::gesture
