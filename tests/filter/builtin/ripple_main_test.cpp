// The ripple package: which index fingers start ripples and in which slot, the wait for the newest
// ripple's radius, two persons in one frame, a recording start, the drawn amplitudes and densities,
// the sound, the parameters sent, and the ring drawn about the finger.
#include "filter/builtin/ripple_main.h"

#include <gtest/gtest.h>

#include <set>
#include "builtin_fixture.h"
#include "detection_defined/defined.h"

namespace glimmora::filter {
namespace {

using detection_defined::triggerType::IndexFinger;

// Drives RippleMain with index-finger actions from the fake detection and watches which of its
// three slots each new ripple takes, when it starts and how its radius grows. Point leaves one
// large hand in the detection until it is replaced or cleared, so a finger counts as held over
// many frames. Update moves the time, grows the ripples and sends the uniforms, and the last test
// compares the drawn ring with the radius worked out from kSpeed.
class RippleMainTest : public testing::BuiltinFilterTest {
 protected:
  std::unique_ptr<RippleMain> Start() {
    auto script = std::make_unique<RippleMain>(Services());
    script->Initialize(Camera(), Config(Table({{"Sound", value::Value("drop.mp3")}})));
    return script;
  }
  void Point(maths::vector2 center = {0.2f, -0.1f}) {
    detection.actions.clear();
    detection.Action(0, IndexFinger, {-0.3f, 0.3f, 0.3f, -0.3f}, center);
  }
};

// The slot number starts at 1 and steps before use, so the first ripple takes slot 2, the next
// slot 3, and then it wraps to slot 1.
TEST_F(RippleMainTest, AFingerInTheFirstFrameStartsAtOnceThenTheSlotsTakeTurns) {
  auto script = Start();
  EXPECT_EQ(detection.active, (std::vector<std::int64_t>{IndexFinger}));
  Point();
  std::vector<std::pair<int, double>> started;  // slot and start time
  int last = script->num();
  // Starts come at 0.1, 1.1 and 2.1 s; a fourth would come at 3.1 s, after the 25 frames end at
  // 2.5 s.
  for (int frame = 1; frame <= 25; ++frame) {
    script->Update(0.1);
    // A change of the slot number marks a start, as consecutive ripples take different slots.
    if (script->num() != last) started.emplace_back(script->num(), script->Slot(script->num()).t);
    last = script->num();
  }
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].first, 2);
  EXPECT_NEAR(started[0].second, 0.1, 1e-9);
  // The radius of the frame before passes 0.75 at 1.0 s (0.765), so the next starts at 1.1 s.
  EXPECT_EQ(started[1].first, 3);
  EXPECT_NEAR(started[1].second, 1.1, 1e-9);
  EXPECT_EQ(started[2].first, 1);
  EXPECT_NEAR(started[2].second, 2.1, 1e-9);
  // Each later ripple stops the sound before playing it, so it is heard from its beginning again.
  EXPECT_EQ(sounds.said, (std::vector<std::string>{"1 load " + PackagePath("drop.mp3"), "1 play 1", "1 stop",
                                                   "1 play 1", "1 stop", "1 play 1"}));
  script->Exit();
  EXPECT_EQ(sounds.said.back(), "1 stop");
}

TEST_F(RippleMainTest, WhichActionsStartARipple) {
  struct Case {
    const char* name;
    std::int64_t code;
    maths::vector4 rect;
    bool starts;
  };
  // The rectangle's diagonal must be greater than 0.1: 0.08 by 0.08 gives about 0.113 and starts,
  // 0.05 by 0.03 gives about 0.058 and does not.
  const Case cases[] = {
      {"a pointing finger", IndexFinger, {0.0f, 0.0f, 0.08f, 0.08f}, true},
      {"a diagonal of exactly 0.1", IndexFinger, {0.0f, 0.0f, 0.1f, 0.0f}, false},
      {"a small hand", IndexFinger, {0.3f, 0.3f, 0.35f, 0.33f}, false},
      {"another gesture", detection_defined::triggerType::OpenMouth, {-0.5f, 0.5f, 0.5f, -0.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new script, so the slot number is 1 before the one update.
    auto script = Start();
    detection.actions.clear();
    detection.Action(0, c.code, c.rect);
    script->Update(0.1);
    EXPECT_EQ(script->num(), c.starts ? 2 : 1);
    script->Exit();
  }
}

TEST_F(RippleMainTest, TwoPersonsPointingTogetherStartTwoRipples) {
  auto script = Start();
  // Twenty frames without a finger only move the time to 2.0 s, so both ripples should carry 2.1
  // as their start.
  for (int frame = 0; frame < 20; ++frame) script->Update(0.1);
  detection.Action(0, IndexFinger, {-0.3f, 0.3f, 0.3f, -0.3f}, {0.5f, 0.5f});
  detection.Action(1, IndexFinger, {-0.3f, 0.3f, 0.3f, -0.3f}, {-0.5f, -0.5f});
  // The second person is not held back by the ripple the first has just started, since the radius
  // compared is the one from the frame before.
  script->Update(0.1);
  EXPECT_EQ(script->num(), 3);
  EXPECT_EQ(script->Slot(2).center, maths::vector2(0.5f, 0.5f));
  EXPECT_EQ(script->Slot(3).center, maths::vector2(-0.5f, -0.5f));
  EXPECT_NEAR(script->Slot(2).t, 2.1, 1e-9);
  EXPECT_NEAR(script->Slot(3).t, 2.1, 1e-9);
}

TEST_F(RippleMainTest, ANewRippleWaitsForTheNewestRadiusOfTheFrameBefore) {
  auto script = Start();
  Point();
  // A step of zero still handles the finger, which puts the start at exactly 0 s and keeps the
  // sums below simple.
  script->Update(0.0);  // started at 0 s
  ASSERT_EQ(script->num(), 2);
  // At 0.8 s the radius is 0.68, still under 0.75. At 0.9 s it is 0.765, but that is only seen in
  // the next frame, so the second ripple starts at 1.0 s.
  for (int frame = 1; frame <= 9; ++frame) {
    script->Update(0.1);
    EXPECT_EQ(script->num(), 2) << "at " << frame * 0.1 << " s";
  }
  EXPECT_NEAR(script->Slot(2).r, 0.765, 1e-9);
  script->Update(0.1);
  EXPECT_EQ(script->num(), 3);
  EXPECT_NEAR(script->Slot(3).t, 1.0, 1e-9);
}

TEST_F(RippleMainTest, ARecordingStartClearsTheSlotsSoTheNextFingerStartsAtOnce) {
  auto script = Start();
  Point();
  script->Update(0.1);
  script->Update(0.1);
  script->Update(0.1);
  // The drawn amplitude is kept to show that the recording start leaves it alone while it resets
  // radius and centre.
  const double amp = script->Slot(2).ampfactor;
  script->OnRecordStart();
  EXPECT_EQ(script->num(), 1);
  EXPECT_EQ(sounds.said.back(), "1 stop");
  // A radius of 2 is past the 0.75 a new ripple waits for, so the finger still held starts one in
  // the next frame; the centre of -10 lies far outside the picture.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(script->Slot(n).r, 2.0);
    EXPECT_EQ(script->Slot(n).center, maths::vector2(-10.0f, -10.0f));
  }
  EXPECT_EQ(script->Slot(2).ampfactor, amp);
  script->Update(0.1);
  EXPECT_EQ(script->num(), 2);
  EXPECT_NEAR(script->Slot(2).t, 0.1, 1e-9);
}

TEST_F(RippleMainTest, AmplitudesAndDensitiesAreDrawnInTheirRanges) {
  // A fixed seed makes the draws the same in each run, so the sets below cannot miss a value by
  // chance.
  random.Seed(20270101);
  auto script = Start();
  EXPECT_EQ(Triple(script->Effect(), "UNIFORM_DISFACTOR"), maths::vector3(20.0f, 21.0f, 20.0f));
  EXPECT_EQ(Triple(script->Effect(), "UNIFORM_AMPFACTOR"), maths::vector3(0.8f, 0.8f, 0.8f));
  EXPECT_EQ(Number(script->Effect(), "UNIFORM_WAVEWIDTH"), 0.18f);
  Point();
  std::set<double> amps, densities;
  for (int frame = 0; frame < 400; ++frame) {
    // In one second the radius grows by 0.85, which is more than 0.75, so the held finger starts a
    // ripple in each of the 400 frames.
    script->Update(1.0);  // a new ripple every frame
    const RippleSlot& slot = script->Slot(script->num());
    // Tenths such as 0.7 are not exact in binary; times ten and rounded they become whole numbers
    // that a set can compare.
    amps.insert(std::round(slot.ampfactor * 10.0));
    densities.insert(slot.disfactor);
  }
  EXPECT_EQ(amps, (std::set<double>{5, 6, 7, 8}));
  EXPECT_EQ(densities, (std::set<double>{20, 21, 22, 23, 24, 25}));
  const maths::vector3 radius = Triple(script->Effect(), "UNIFORM_RADIUS").value_or(maths::vector3(-1.0f));
  EXPECT_NEAR(radius.x, (script->Slot(1).r), 1e-4);
  EXPECT_NEAR(Number(script->Effect(), "UNIFORM_TIME").value_or(0), 400.0 * -20.0, 1e-2);
}

TEST_F(RippleMainTest, TheRingIsDrawnAboutTheFingerAtItsRadius) {
  ShowCoded();
  auto script = Start();
  const maths::vector2 finger(0.2f, -0.1f);
  Point(finger);
  script->Update(0.0);
  // The finger goes away after the start, and the ring must still grow about the place where it
  // was.
  detection.actions.clear();
  script->Update(0.5);
  const double radius = 0.5 * RippleMain::kSpeed;
  const gpu::Image image = Output();
  const maths::vector2 point = finger * 0.5f + maths::vector2(0.5f, 0.5f);
  int inBand = 0, movedInBand = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const maths::vector2 uv = UvOf(x, y);
      // Finger positions span 2 units across the picture and uv spans 1, so the uv distance is
      // doubled. The finger at (0.2, -0.1) is (0.6, 0.45) in uv, and the radius is 0.425.
      const double d = 2.0 * std::hypot(uv.x - point.x, uv.y - point.y) - radius;
      // The margin is one pixel in these units. Pixels between 0.8 and 1 wave width are left
      // unjudged, as the shift there may be too small to tell.
      if (std::abs(d) > RippleMain::kWaveWidth + 2.0 / kSize) {
        EXPECT_TRUE(ShowsCoded(image, x, y, uv, 2));
      } else if (std::abs(d) < RippleMain::kWaveWidth * 0.8) {
        ++inBand;
        if (!ShowsCoded(image, x, y, uv, 2)) ++movedInBand;
      }
    }
  // The count keeps the next check from passing on an empty band. Only a third of the band has to
  // show a shift.
  EXPECT_GT(inBand, 100);
  EXPECT_GT(movedInBand, inBand / 3);
  script->Exit();
}

}  // namespace
}  // namespace glimmora::filter
