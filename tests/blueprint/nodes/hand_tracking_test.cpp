// The hand follower of "HandIndex", frame by frame: which hand it follows, the point above the
// finger and the scale, the frames without an index finger, jump rejection and the box overlap.
#include <gtest/gtest.h>

#include <vector>

#include "blueprint_nodes/event/classifycomponent/hand_tracking.h"

namespace glimmora::blueprint {
namespace {

// The tests need kPalm only as a type that differs from the index finger. No expectation depends
// on its particular value.
constexpr std::int64_t kFinger = HandTracker::kIndexFinger;
constexpr std::int64_t kPalm = 4096;

// A hand record of person `human` of `count` persons: box at `point` of `size`, finger at `finger`.
HandRecord Hand(std::int64_t human, std::int64_t type, maths::vector2 point, maths::vector2 size,
                maths::vector2 finger, std::int64_t count = 1) {
  // Detection fractions run from 0 to 1 with y downwards. The tracker turns them into screen units
  // around the centre with y upwards: x = 2x - 1 and y = 1 - 2y.
  HandRecord r;
  r.humanId = human;
  r.curType = type;
  r.point = point;
  r.size = size;
  r.indexPoint = finger;
  r.isHigh = true;
  r.numHand = count;
  return r;
}

// Step takes the aspect ratio as a callable and not as a number, which lets a test see whether it
// was asked for at all.
double Square() {
  return 1.0;
}

// The box of (0.4, 0.4) to (0.6, 0.6) has its centre at the screen centre.
const maths::vector2 kBox{0.4f, 0.4f}, kSize{0.2f, 0.2f};

// A frame arrives as one record per person, and the full step waits for the record whose humanId
// equals the person count. Person 1's finger is remembered until then and wins over person 2's
// palm, though the palm is the record that triggers the step.
TEST(HandTracking, TheFullStepAtTheLastPersonFollowsAnEarlierIndexFinger) {
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}, 2), Square);
  EXPECT_EQ(tracker.lastResult().humanId, 0) << "person 1 of 2 makes no full step";
  tracker.Step(Hand(2, kPalm, {0.0f, 0.0f}, kSize, {0.1f, 0.1f}, 2), Square);
  const HandResult& r = tracker.lastResult();
  EXPECT_EQ(r.humanId, 1);
  EXPECT_EQ(r.curType, kFinger);
  EXPECT_NEAR(r.point.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.point.y, 0.0f, 1e-6f);
  // The screen is two units wide, so a width of 0.2 becomes 0.4.
  EXPECT_NEAR(r.size.x, 0.4f, 1e-6f);
  EXPECT_TRUE(tracker.output().isHigh);
}

TEST(HandTracking, ThePointLiesScaleTimesDistanceAboveTheFinger) {
  // A finger 0.1 above the box centre: scale 0.1 x 3.0 = 0.3, the point 0.3 x 0.16 = 0.048 higher.
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}), Square);
  const HandResult& r = tracker.lastResult();
  EXPECT_NEAR(r.scale, 0.3, 1e-6);
  EXPECT_NEAR(r.indexPoint.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.indexPoint.y, 0.1f + 0.048f, 1e-6f);
}

TEST(HandTracking, TheRatioWidensXOnly) {
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, {0.5f, 0.4f}, kSize, {0.75f, 0.5f}), [] { return 2.0; });
  const HandResult& r = tracker.lastResult();
  EXPECT_NEAR(r.point.x, (2 * 0.5 + 0.2 - 1) * 2.0, 1e-6);
  EXPECT_NEAR(r.size.x, 0.8f, 1e-6f);
  EXPECT_NEAR(r.size.y, 0.4f, 1e-6f);
  EXPECT_NEAR(r.indexPoint.x, 1.0f, 1e-6f);
}

TEST(HandTracking, WithoutAFingerTheOffsetAndScaleStayAndTheTenthStepGoesLow) {
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}), Square);
  // The box moves right by 0.1 (0.2 screen units) and shows a palm from now on.
  const maths::vector2 moved{0.5f, 0.4f};
  struct Frame {
    int step;
    bool isHigh, isEdge;
  };
  // Steps 9 to 11 surround the change: the ninth miss is still high, the tenth goes low and is the
  // only one flagged as an edge, and from the eleventh on it is simply low.
  const std::vector<Frame> frames = {
      {1, true, false}, {9, true, false}, {10, false, true}, {11, false, false}, {12, false, false}};
  int step = 0;
  for (const Frame& f : frames) {
    while (step < f.step) {
      ++step;
      // The palm's own finger point, (0.9, 0.9), is far off on purpose. If the tracker used it,
      // the offset and the scale checked below would change.
      tracker.Step(Hand(1, kPalm, moved, kSize, {0.9f, 0.9f}), Square);
    }
    SCOPED_TRACE(step);
    EXPECT_EQ(tracker.output().isHigh, f.isHigh);
    EXPECT_EQ(tracker.output().isEdge, f.isEdge);
    EXPECT_EQ(tracker.lastResult().isHigh, f.isHigh);
    EXPECT_NEAR(tracker.lastResult().scale, 0.3, 1e-6);
    EXPECT_NEAR(tracker.lastResult().indexPoint.x, 0.2f, 1e-6f) << "the centre moved, the offset stayed";
    EXPECT_NEAR(tracker.lastResult().indexPoint.y, 0.148f, 1e-6f);
  }
  EXPECT_EQ(tracker.missedFrames(), 12);
  // A single frame with a finger brings the hand back at once and clears the count of misses.
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}), Square);
  EXPECT_TRUE(tracker.output().isHigh);
  EXPECT_EQ(tracker.missedFrames(), 0);
}

// With a distance of 0 the point lies on the finger itself, so pointY shows directly which offset
// was kept: 1.0 is the first frame's and the other values are the second frame's. The limit holds
// for one person only; a change of person takes the new scale whatever the step.
TEST(HandTracking, AScaleJumpAboveTheThresholdKeepsTheLastScaleAndOffset) {
  // renderScale 0.3 and fingers 1, 2 and 3.5 units above the box centre: scales 0.3, 0.6 (a step of
  // exactly 0.3) and 1.05.
  const maths::vector2 box{0.25f, 0.25f}, size{0.5f, 0.5f};
  struct Case {
    const char* what;
    std::int64_t secondHuman;
    float secondFingerY;  // detection fraction: screen y = 1 - 2 y
    double scale;
    float pointY;
  };
  const Case cases[] = {
      {"a step of exactly 0.3 is taken", 1, -0.5f, 0.6, 2.0f},
      {"a step of 0.45 is refused", 1, -1.25f, 0.3, 1.0f},
      {"another person's step is taken", 2, -1.25f, 1.05, 3.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandTracker tracker;
    tracker.renderScale = 0.3;
    tracker.distance = 0.0;
    tracker.Step(Hand(1, kFinger, box, size, {0.5f, 0.0f}), Square);
    ASSERT_DOUBLE_EQ(tracker.lastResult().scale, 0.3);
    // Person 2 can only close a frame of two, so person 1 has to report first. That record is a
    // tiny palm far away, which neither offers a finger nor overlaps the box followed before.
    if (c.secondHuman == 2)
      tracker.Step(Hand(1, kPalm, {0.9f, 0.9f}, {0.05f, 0.05f}, {0.0f, 0.0f}, 2), Square);
    tracker.Step(Hand(c.secondHuman, kFinger, box, size, {0.5f, c.secondFingerY}, c.secondHuman), Square);
    EXPECT_DOUBLE_EQ(tracker.lastResult().scale, c.scale);
    EXPECT_NEAR(tracker.lastResult().indexPoint.y, c.pointY, 1e-6f);
  }
}

TEST(HandTracking, AHandOverlappingTheLastOneIsFollowedBeforeTheRecordItself) {
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}, 2), Square);
  tracker.Step(Hand(2, kPalm, {0.9f, 0.9f}, kSize, {0.0f, 0.0f}, 2), Square);
  // Next frame: no finger; person 1 is far away, person 2's palm lies on the last followed box.
  tracker.Step(Hand(1, kPalm, {0.1f, 0.1f}, kSize, {0.0f, 0.0f}, 2), Square);
  // The box moved by 0.01, so it shares 0.19 of a joint width of 0.21 with the last one, about
  // 0.9, and counts as the same hand. Its centre is then 2 x 0.41 + 0.2 - 1 = 0.02.
  tracker.Step(Hand(2, kPalm, {0.41f, 0.4f}, kSize, {0.0f, 0.0f}, 2), Square);
  EXPECT_EQ(tracker.lastResult().humanId, 2);
  EXPECT_NEAR(tracker.lastResult().point.x, 0.02f, 1e-5f);
}

// The output tells the release at once, while lastResult keeps the scale and the high state of the
// last full step. Code that needs to know of a release must therefore read output(), not
// lastResult().
TEST(HandTracking, AReleaseRecordLeavesTheResultAndIsLow) {
  HandTracker tracker;
  tracker.Step(Hand(1, kFinger, kBox, kSize, {0.5f, 0.45f}), Square);
  HandRecord release;
  release.humanId = 1;
  release.isEdge = true;
  tracker.Step(release, [] {
    ADD_FAILURE() << "a release makes no full step";
    return 1.0;
  });
  EXPECT_FALSE(tracker.output().isHigh);
  EXPECT_TRUE(tracker.output().isEdge);
  EXPECT_NEAR(tracker.lastResult().scale, 0.3, 1e-6);
  EXPECT_TRUE(tracker.lastResult().isHigh);
}

// The overlap is the shared area over the joint area. Shifted by half: 0.125 / 0.375 = 1/3, no
// match; by a quarter: 0.1875 / 0.3125 = 0.6, a match. The threshold lies between the two. Two
// empty boxes have no joint area, and the answer must be 0 and not a division by zero.
TEST(HandTracking, BoxOverlap) {
  auto box = [](float x, float y, float w, float h) { return Hand(1, kPalm, {x, y}, {w, h}, {0.0f, 0.0f}); };
  struct Case {
    const char* what;
    HandRecord a, b;
    double overlap;
    bool matches;
  };
  const Case cases[] = {
      {"the same box", box(0.5f, 0.5f, 0.2f, 0.2f), box(0.5f, 0.5f, 0.2f, 0.2f), 1.0, true},
      {"touching boxes", box(0.5f, 0.5f, 0.25f, 0.25f), box(0.75f, 0.5f, 0.25f, 0.25f), 0.0, false},
      {"apart", box(0.1f, 0.1f, 0.1f, 0.1f), box(0.9f, 0.9f, 0.1f, 0.1f), 0.0, false},
      {"two empty boxes at one point", box(0.5f, 0.5f, 0.0f, 0.0f), box(0.5f, 0.5f, 0.0f, 0.0f), 0.0, false},
      {"half shifted: a third", box(0.5f, 0.5f, 0.5f, 0.5f), box(0.75f, 0.5f, 0.5f, 0.5f), 1.0 / 3.0, false},
      {"a quarter shifted: three fifths", box(0.5f, 0.5f, 0.5f, 0.5f), box(0.625f, 0.5f, 0.5f, 0.5f), 0.6,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(iou(c.a, c.b), c.overlap, 1e-6);
    EXPECT_EQ(match(c.a, c.b), c.matches);
  }
}

}  // namespace
}  // namespace glimmora::blueprint
