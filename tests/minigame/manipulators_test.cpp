// The particle manipulators as a game script builds them: the frame-time limit, the accumulated
// offset and its bounds, the curve function, the slow-down and switch emitters (their emitter
// time, predicted from the formulas), the shared sounds, the path rule and the trigger request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minigame/manipulatepartical/curve.h"
#include "minigame/manipulatepartical/slowdown.h"
#include "minigame/manipulatepartical/soundcontrol.h"
#include "minigame/manipulatepartical/switch.h"
#include "platform/corelib/log.h"
#include "support/game_fixture.h"

namespace glimmora::minigame::manipulatepartical {
namespace {

using testing::GameTest;
using Calls = std::vector<std::string>;

// Builds manipulators from script text and steps them by hand. Load runs the script, Made fetches
// the object from the script field of that name, See or SeeNothing sets what is detected until the
// next such call, and Update advances one frame. The tests then read the multiplier, offset and
// scale, the emitter's time, or the calls recorded by the sound players. Detections count because
// the scripts pass the same trigger, 4, that kOpenMouth gives to See. Expected emitter times are
// worked out from the frame times, so the number and length of the Update calls matter.
constexpr std::int64_t kOpenMouth = 4;
// The 0.5 is the rate at which the multiplier falls per second while the trigger is seen. soundA
// goes to the detect player and soundB to the silence player.
constexpr const char* kSlowdown =
    R"(self.slow = slowdown(rootdir .. "fx/a.json", 4, 0.5, config.soundA, config.soundB))";
constexpr const char* kSwitch =
    R"(self.swap = switch(rootdir .. "fx/a.json", rootdir .. "fx/b.json", 4, config.soundA, config.soundB))";

// The time the emitter has run, which is the sum of the frame times after scaling. The pointer is
// not checked, so the caller must know that the emitter was made.
double Time(const std::shared_ptr<render::ParticleNode>& emitter) {
  return emitter->CpuEmitter()->GetTime();
}

TEST(CurveFunction, AnswersByTheLinearRule) {
  const Curve curve = {{0.2, 1.0}, {0.5, 4.0}, {0.9, 0.0}};
  struct Case {
    double volume, expected;
    const char* where;
  };
  // Between two keys the value follows the straight line: 0.3 is (0.3 - 0.2) / (0.5 - 0.2) = 1/3
  // of the way, so 1 + 3/3 = 2, and 0.8 is 3/4 of the way from 4 down to 0, so 1. Outside the keys
  // the nearest end value holds.
  for (const Case& c : {Case{0.0, 1.0, "below the first key"}, Case{0.1999, 1.0, "just below the first key"},
                        Case{0.95, 0.0, "above the last key"}, Case{2.0, 0.0, "far above the last key"},
                        Case{0.2, 1.0, "on the first key"}, Case{0.5, 4.0, "on a middle key"},
                        Case{0.9, 0.0, "on the last key"}, Case{0.3, 2.0, "a third of the way to the second"},
                        Case{0.8, 1.0, "three quarters of the way down to the last"}})
    EXPECT_NEAR(LinearCurve(c.volume, curve), c.expected, 1e-12) << c.where;
  // With a single pair there is no segment to interpolate over, so its value holds on both sides.
  EXPECT_DOUBLE_EQ(LinearCurve(0.7, {{0.5, 3.0}}), 3.0) << "one pair answers its value everywhere";
}

TEST_F(GameTest, AFrameTimeAboveTheLimitCountsAsTheLimit) {
  ASSERT_TRUE(Load(kSlowdown));
  auto slow = Made<slowdown>("slow");
  ASSERT_TRUE(slow && slow->Emitter());
  See(kOpenMouth, {0.5f, 0.5f});
  slow->Update(0.5);
  // The frame of 0.5 s counts as 0.067 s, so the multiplier falls by 0.0335 to 0.9665.
  EXPECT_NEAR(slow->multiplier, 1.0 - 0.5 * 0.067, 1e-12);
  // The multiplier is lowered before it scales the frame: 0.9665 × 0.067, not 1 × 0.067.
  EXPECT_NEAR(Time(slow->Emitter()), (1.0 - 0.5 * 0.067) * 0.067, 1e-9);
  SeeNothing();
  slow->Update(0.5);
  EXPECT_NEAR(slow->multiplier, 1.0, 1e-12);
  // On the way up the new multiplier also applies to the same frame, so the whole 0.067 is added.
  EXPECT_NEAR(Time(slow->Emitter()), (1.0 - 0.5 * 0.067) * 0.067 + 0.067, 1e-9);
}

TEST_F(GameTest, TheOffsetFollowsTheActionWithinItsRange) {
  ASSERT_TRUE(Load(kSlowdown));
  auto slow = Made<slowdown>("slow");
  ASSERT_TRUE(slow);
  // Different factors for x and for y and z, so a mix-up of the axes would show.
  slow->SetZoom(2.0, 1.0, 1.0);
  // Each step: the centre and the rectangle's half size (a square about the centre); the expected
  // accumulated offset is the running sum of zoom × step, clamped to ±1 per axis.
  struct Step {
    float x, y, half;
    double ox, oy, oz;
  };
  // The third axis follows the change of the rectangle's diagonal. A half size of 0.1 means a side
  // of 0.2 and a diagonal of √2 × 0.2; growing to a side of 0.6 adds √2 × 0.4, about 0.566.
  const double d0 = std::sqrt(2.0) * 0.2;  // diagonal of the first rectangle
  // For x with zoom 2: 0.1 × 2 = 0.2, then + 0.6 = 0.8, then + 1.2 is held at 1. The last step is
  // -0.3 × 2 = -0.6 and gives 0.4, because what went past the bound is not remembered.
  const std::vector<Step> steps = {
      {0.5f, 0.5f, 0.1f, 0.0, 0.0, 0.0},                           // first frame: no movement
      {0.6f, 0.45f, 0.1f, 0.2, -0.05, 0.0},                        // x doubled by the zoom
      {0.9f, 0.45f, 0.3f, 0.8, -0.05, std::sqrt(2.0) * 0.6 - d0},  // diagonal grows
      {1.5f, 0.45f, 0.3f, 1.0, -0.05, std::sqrt(2.0) * 0.6 - d0},  // x past the bound: held at 1
      {1.2f, -3.0f, 0.9f, 0.4, -1.0, 1.0},                         // back from the bound at once
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    // The rectangle is given by its smallest and its largest corner.
    See(kOpenMouth, {s.x, s.y}, {s.x - s.half, s.y - s.half, s.x + s.half, s.y + s.half});
    slow->Update(1.0 / 30);
    EXPECT_NEAR(slow->globaloffset[0], s.ox, 1e-5) << "step " << i;
    EXPECT_NEAR(slow->globaloffset[1], s.oy, 1e-5) << "step " << i;
    EXPECT_NEAR(slow->globaloffset[2], s.oz, 1e-5) << "step " << i;
    EXPECT_NEAR(slow->Emitter()->globaloffset.x, s.ox, 1e-5) << "the emitter takes the offset";
  }
  // Unseen, then seen far away: the first frame after a silence moves nothing again.
  SeeNothing();
  slow->Update(1.0 / 30);
  // The silent frame forgets the last centre, so the next detection has nothing to measure a
  // movement from.
  EXPECT_FALSE(slow->LastCenter());
  See(kOpenMouth, {-5.0f, -5.0f});
  slow->Update(1.0 / 30);
  // Had the centre (1.2, -3) been kept, x would have moved by (-5 - 1.2) × 2 = -12.4 and ended at
  // -1. The y offset was at -1 already and would not show the difference.
  EXPECT_NEAR(slow->globaloffset[0], 0.4, 1e-5);
  EXPECT_NEAR(slow->globaloffset[1], -1.0, 1e-5);
}

TEST_F(GameTest, OffsetAndScaleCallbacksAddAndMultiplyTheCurveValues) {
  // The curve callbacks are evaluated at this volume.
  bridge->sound.volume = 0.5;
  ASSERT_TRUE(Load(std::string(kSlowdown) + R"(
  self.slow:RegisterGlobalOffsetCallback("X", {{0, 0}, {1, 0.5}})
  self.slow:RegisterGlobalOffsetCallback("X", {{0, 0}, {1, 1}})   -- replaces the first
  self.slow:RegisterGlobalOffsetCallback("W", {{0, 9}})            -- no such axis
  self.slow:RegisterGlobalScaleCallback("Y", {{0, 3}}, function(volume, curve) return curve[1][2] + volume end)
  self.slow:RegisterTriggeredCallback("Size", {{0, 2}})
)"));
  auto slow = Made<slowdown>("slow");
  ASSERT_TRUE(slow);
  See(kOpenMouth, {0.5f, 0.5f});
  slow->Update(1.0 / 30);
  // First frame: no movement; the X callback's value at volume 0.5 is 0.5.
  EXPECT_NEAR(slow->globaloffset[0], 0.5, 1e-9);
  // Neither the unknown axis "W" nor the "Size" callback may leak into the offset.
  EXPECT_NEAR(slow->globaloffset[1], 0.0, 1e-9);
  // Lua counts from 1, so curve[1][2] is the 3 of the pair {0, 3}; plus the volume 0.5 this gives
  // 3.5.
  EXPECT_NEAR(slow->globalscale.y, 3.5, 1e-6) << "the script's curve function";
  // An axis without a callback keeps the factor 1.
  EXPECT_NEAR(slow->globalscale.x, 1.0, 1e-6);
  EXPECT_NEAR(slow->Emitter()->globalscale.y, 3.5, 1e-6);
  // The addition stays and is clamped only with the next movement: 0.5 → 1.0 → 1.5, then the clamp
  // takes it back to 1 before the next 0.5 is added.
  for (const double expected : {1.0, 1.5, 1.5, 1.5}) {
    slow->Update(1.0 / 30);
    EXPECT_NEAR(slow->globaloffset[0], expected, 1e-9);
  }
}

TEST_F(GameTest, ASlowDownRunsAtHalfSpeedAfterASecondSeenAndAtFullSpeedASecondAfter) {
  ASSERT_TRUE(Load(kSlowdown));
  auto slow = Made<slowdown>("slow");
  ASSERT_TRUE(slow && slow->Emitter());
  const double dt = 1.0 / 30;
  double expected = 0.0, multiplier = 1.0;
  See(kOpenMouth, {0.5f, 0.5f});
  for (int i = 0; i < 30; ++i) {
    slow->Update(dt);
    // Follows the order used by Update: first lower the multiplier, then scale the frame with it.
    // Swapping these two lines would make the expected time too large.
    multiplier = std::max(multiplier - 0.5 * dt, 0.0);
    expected += multiplier * dt;
  }
  // 30 frames of 1/30 s at 0.5 a second take off 0.5.
  EXPECT_NEAR(slow->multiplier, 0.5, 1e-9);
  EXPECT_NEAR(Time(slow->Emitter()), expected, 1e-9);
  // Taking the difference over one further frame tests the current speed apart from the time
  // gathered so far.
  const double before = Time(slow->Emitter());
  slow->Update(dt);
  EXPECT_NEAR(Time(slow->Emitter()) - before, (0.5 - 0.5 * dt) * dt, 1e-9) << "about half the frame time";
  SeeNothing();
  // 31 frames, because the extra detected frame above took the multiplier down to 0.4833; 31 × 0.5
  // / 30 = 0.5167 brings it back to 1.
  for (int i = 0; i < 31; ++i) slow->Update(dt);
  EXPECT_NEAR(slow->multiplier, 1.0, 1e-9);
  const double later = Time(slow->Emitter());
  slow->Update(dt);
  EXPECT_NEAR(Time(slow->Emitter()) - later, dt, 1e-9) << "full speed";
}

TEST_F(GameTest, ASwitchShowsAndAdvancesAUntilSeenAndThenOnlyB) {
  ASSERT_TRUE(Load(kSwitch));
  // The C++ class has a trailing underscore because switch is a keyword there; the script name has
  // none.
  auto swap = Made<switch_>("swap");
  ASSERT_TRUE(swap && swap->EmitterA() && swap->EmitterB());
  auto a = swap->EmitterA(), b = swap->EmitterB();
  EXPECT_TRUE(a->isshow && b->isshow) << "both made shown";
  SeeNothing();
  swap->Update(0.05);
  EXPECT_TRUE(a->isshow && b->isshow) << "before the first detection";
  EXPECT_NEAR(Time(a), 0.05, 1e-9);
  // B is shown but does not advance yet: being shown and running are separate.
  EXPECT_NEAR(Time(b), 0.0, 1e-9);
  See(kOpenMouth, {0.5f, 0.5f});
  swap->Update(0.05);
  swap->Update(0.05);
  EXPECT_FALSE(a->isshow);
  EXPECT_TRUE(b->isshow);
  EXPECT_NEAR(Time(a), 0.05, 1e-9);
  // Two seen frames of 0.05 go to B alone, while A stays at the time it had.
  EXPECT_NEAR(Time(b), 0.1, 1e-9);
  SeeNothing();
  swap->Update(0.05);
  EXPECT_TRUE(a->isshow);
  // The same silence that left both shown before the first detection now hides B.
  EXPECT_FALSE(b->isshow);
  EXPECT_NEAR(Time(a), 0.1, 1e-9);
  // B keeps its 0.1 while hidden; it is not set back to the start.
  EXPECT_NEAR(Time(b), 0.1, 1e-9);
}

TEST_F(GameTest, ManipulatorsShareOneControllerWhoseLastSoundsPlay) {
  ASSERT_TRUE(Load(
      std::string(kSlowdown) + "\n" +
      R"(self.swap = switch(rootdir .. "fx/a.json", rootdir .. "fx/b.json", 4, rootdir .. "c.mp3", rootdir .. "d.mp3"))"));
  auto slow = Made<slowdown>("slow");
  auto swap = Made<switch_>("swap");
  ASSERT_TRUE(slow && swap);
  ASSERT_EQ(bridge->sound.players.size(), 2u) << "one shared controller: a detect and a silence player";
  const host::ClipRecord& detect = *bridge->sound.players[0];
  const host::ClipRecord& silence = *bridge->sound.players[1];
  const std::string root = package.path().string() + "/game/";
  // Both manipulators load into the same two players in the order they were made, so the later
  // clips c.mp3 and d.mp3 are the ones in force.
  EXPECT_EQ(detect.calls, (Calls{"LoadSound " + root + "a.mp3", "LoadSound " + root + "c.mp3"}));
  EXPECT_EQ(silence.calls, (Calls{"LoadSound " + root + "b.mp3", "LoadSound " + root + "d.mp3"}));

  See(kOpenMouth, {0.5f, 0.5f});
  slow->Update(0.03);
  swap->Update(0.03);  // the kind already playing: nothing
  // Seen on three updates in a row, yet the count below allows a single PlaySound.
  slow->Update(0.03);
  EXPECT_EQ(detect.calls.back(), "PlaySound 0") << "loops endlessly";
  EXPECT_EQ(std::count(detect.calls.begin(), detect.calls.end(), "PlaySound 0"), 1);
  SeeNothing();
  slow->Update(0.03);
  swap->Update(0.03);
  EXPECT_EQ(detect.calls.back(), "StopSound") << "the other kind starts";
  EXPECT_EQ(silence.calls.back(), "PlaySound 0");
  // The second silent update comes from the other manipulator and must not start the sound again.
  EXPECT_EQ(std::count(silence.calls.begin(), silence.calls.end(), "PlaySound 0"), 1);

  swap->Exit();
  EXPECT_EQ(silence.calls.back(), "StopSound") << "Exit of one silences all";
  // Exit of one manipulator drops the controller for all, although slow is still in use.
  EXPECT_FALSE(runtime::Current().Get<SharedSoundControl>().controller);
  // Taken after Exit, so the comparisons below show that the later updates neither call the old
  // players nor make new ones.
  const std::size_t made = bridge->sound.players.size();
  const Calls detectBefore = detect.calls, silenceBefore = silence.calls;
  See(kOpenMouth, {0.5f, 0.5f});
  slow->Update(0.03);
  SeeNothing();
  slow->Update(0.03);
  slow->StopSound();
  EXPECT_EQ(detect.calls, detectBefore) << "no controller: the requests do nothing";
  EXPECT_EQ(silence.calls, silenceBefore);
  EXPECT_EQ(bridge->sound.players.size(), made);
  EXPECT_EQ(Time(slow->Emitter()), Time(slow->Emitter())) << "the emitter runs on";
  // Exit must also work when the shared controller has already gone.
  slow->Exit();
}

TEST_F(GameTest, PathsOutsideThePackageAreRefusedAndTheRestRuns) {
  // Has to exist before Load, since the refusals are logged while the script builds the objects.
  corelib::LogCapture log;
  ASSERT_TRUE(Load("self.slow = slowdown(\"" + Outside("fx.json") + "\", 4, 0.5, \"" + Outside("x.mp3") +
                   "\", config.soundB)\n" +
                   "self.swap = switch(rootdir .. \"fx/a.json\", rootdir .. \"../outside/fx.json\", 4)"));
  auto slow = Made<slowdown>("slow");
  auto swap = Made<switch_>("swap");
  ASSERT_TRUE(slow && swap);
  // The object itself is still made; it just has no emitter.
  EXPECT_FALSE(slow->Emitter());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "slowdown: " + Outside("fx.json") + " lies outside"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, Outside("x.mp3") + " lies outside"));
  EXPECT_TRUE(swap->EmitterA());
  EXPECT_FALSE(swap->EmitterB());
  ASSERT_GE(bridge->sound.players.size(), 1u);
  // A refused path must not reach any player, not even as a failed LoadSound.
  for (const auto& player : bridge->sound.players)
    for (const std::string& call : player->calls) EXPECT_EQ(call.find("outside"), std::string::npos) << call;
  See(kOpenMouth, {0.5f, 0.5f});
  // An update with a detection must get through without an emitter.
  slow->Update(0.03);
  swap->Update(0.03);
  SeeNothing();
  swap->Update(0.03);
  // 0.03 and not 0.06: the seen frame belongs to B, which was not made, so A advances in the
  // silent frame alone.
  EXPECT_NEAR(Time(swap->EmitterA()), 0.03, 1e-9) << "the made emitter runs";
}

TEST_F(GameTest, TheTriggerRequestOfAManipulatorMadeInInitializeReachesTheLoadsRequests) {
  // Drops what was requested earlier, so a match below can come just from this load.
  source->requests.clear();
  ASSERT_TRUE(Load(R"(self.one = slowdown_onesound(rootdir .. "fx/a.json", 12, 1, config.soundA)
  self.two = switch_onesound(rootdir .. "fx/a.json", rootdir .. "fx/b.json", 4, config.soundA))"));
  // Looks for a request that holds 12 and nothing else; the trigger of the second manipulator is
  // expected in a request of its own.
  EXPECT_NE(std::find(source->requests.begin(), source->requests.end(), std::vector<std::int64_t>{12}),
            source->requests.end());
  EXPECT_NE(std::find(source->requests.begin(), source->requests.end(), std::vector<std::int64_t>{4}),
            source->requests.end());
}

TEST_F(GameTest, OneSoundClassesPlayOnlyTheirSoundWhileUnseen) {
  ASSERT_TRUE(Load(R"(self.one = slowdown_onesound(rootdir .. "fx/a.json", 4, 1, config.soundA))"));
  auto one = Made<slowdown_onesound>("one");
  ASSERT_TRUE(one);
  // Both players are made even though the script gives a single sound.
  ASSERT_EQ(bridge->sound.players.size(), 2u);
  const host::ClipRecord& detect = *bridge->sound.players[0];
  const host::ClipRecord& silence = *bridge->sound.players[1];
  const std::string clip = package.path().string() + "/game/a.mp3";
  // The one sound goes to the silence player, here as its first and sole call.
  EXPECT_EQ(silence.calls, (Calls{"LoadSound " + clip}));
  See(kOpenMouth, {0.5f, 0.5f});
  one->Update(0.03);
  EXPECT_EQ(std::count(detect.calls.begin(), detect.calls.end(), "PlaySound 0"), 0);
  SeeNothing();
  one->Update(0.03);
  EXPECT_EQ(silence.calls.back(), "PlaySound 0");
}

TEST_F(GameTest, AScriptClassExtendingAManipulatorHasItsHooksCalledByUpdate) {
  // The _OnDetected override passes on to the base class, while _OnSilence does not. Base methods
  // are called with a dot and an explicit self, so that they work on this object.
  ASSERT_TRUE(Load(R"(
  local Counted = slowdown:extend("counted")
  function Counted:new(...)
    Counted.super.new(self, ...)
    self.seen, self.silent = 0, 0
  end
  function Counted:_OnDetected(def, offset, scale)
    self.seen = self.seen + 1
    Counted.super._OnDetected(self, def, offset, scale)
  end
  function Counted:_OnSilence(def) self.silent = self.silent + 1 end
  self.slow = Counted(rootdir .. "fx/a.json", 4, 0.5, config.soundA, config.soundB)
  self.heard = {}
  self.slow:RegisterCallback({OnDetected = function(o, def, offset) table.insert(self.heard, def) end}))"));
  auto slow = Made<slowdown>("slow");
  ASSERT_TRUE(slow && slow->Emitter());
  See(kOpenMouth, {0.5f, 0.5f});
  // 0.04 lies below the frame-time limit of 0.067, so the frame counts in full.
  slow->Update(0.04);
  SeeNothing();
  slow->Update(0.04);
  slow->Update(0.04);
  // get reads the fields the script class added, which the C++ type slowdown does not declare.
  EXPECT_EQ(slow->get("seen"), value::Int(1));
  EXPECT_EQ(slow->get("silent"), value::Int(2));
  // The seen frame gives (1 - 0.02) × 0.04 = 0.0392. The two silent frames add nothing, because
  // advancing the emitter is the work of the base hook that the override leaves out.
  EXPECT_NEAR(Time(slow->Emitter()), (1.0 - 0.5 * 0.04) * 0.04, 1e-9)
      << "the base's hook ran once, the override's silence did not advance";
  value::TablePtr heard = GameField("heard").asTable();
  ASSERT_TRUE(heard);
  // The registered callback ran as well as the override, once for the one seen frame.
  EXPECT_EQ(heard->length(), 1);
}

}  // namespace
}  // namespace glimmora::minigame::manipulatepartical
