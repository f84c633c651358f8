// Both sound players over a recording host bridge and in their desktop simulation: the playing
// flag that guards every host call, the simulated playback and level, and the module levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "runtime/runtime.h"
#include "sound/core_library/soundplayer.h"
#include "sound/soundplayer.h"
#include "testing/runtime_per_test.h"
#include "value/value.h"

namespace glimmora::sound {
namespace {

using Calls = std::vector<std::string>;

int Count(const host::ClipRecord& host, const std::string& call) {
  return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
}

// Call it before a player is constructed, because the tests expect the player's host clip on the
// bridge right after construction. The returned pointer lets a test set the host's volume and read
// what reached it.
std::shared_ptr<host::RecordingDovrapp> RegisterBridge() {
  auto bridge = std::make_shared<host::RecordingDovrapp>();
  runtime::Current().Get<host::BridgeModule>().Register(bridge);
  return bridge;
}

// The bridge is a member initializer, so it is registered before the test body makes its player.
template <class Player>
class SoundPlayerTest : public ::testing::Test {
 protected:
  std::shared_ptr<host::RecordingDovrapp> bridge = RegisterBridge();
};

using Players = ::testing::Types<soundplayer, core_library::soundplayer>;
TYPED_TEST_SUITE(SoundPlayerTest, Players);

// The first StopSound meets a clear flag and the second PlaySound(2) a set one, so neither is
// recorded. Stopping clears the flag, which lets PlaySound(0) through.
TYPED_TEST(SoundPlayerTest, PlayingTwiceStartsTheClipOnce) {
  TypeParam player;
  ASSERT_EQ(this->bridge->sound.players.size(), 1u);
  const host::ClipRecord& host = *this->bridge->sound.players[0];
  player.StopSound();  // not playing: changes nothing
  EXPECT_TRUE(player.LoadSound("/p/a.mp3"));
  player.PlaySound(2);
  player.PlaySound(2);
  EXPECT_EQ(host.calls, (Calls{"LoadSound /p/a.mp3", "PlaySound 2"}));
  EXPECT_TRUE(player.isplay());
  player.StopSound();
  player.StopSound();
  player.PlaySound(0);
  EXPECT_EQ(host.calls, (Calls{"LoadSound /p/a.mp3", "PlaySound 2", "StopSound", "PlaySound 0"}));
}

// The two host queries are the one that answers true and the one that finds the clip ended, which
// clears the flag. The query before the first start and the one after the end are answered from
// the flag alone.
TYPED_TEST(SoundPlayerTest, OnceTheHostReportsTheEndItIsNotAskedAgain) {
  TypeParam player;
  host::ClipRecord& host = *this->bridge->sound.players[0];
  EXPECT_FALSE(player.isPlaying());  // never started: the host is not asked
  player.PlaySound(1);
  EXPECT_TRUE(player.isPlaying());
  host.playing = false;  // the clip ended by itself
  EXPECT_FALSE(player.isPlaying());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(host.isPlayingCalls, 2);
  player.StopSound();  // the flag is clear: the host is not told
  EXPECT_EQ(Count(host, "StopSound"), 0);
  player.PlaySound(1);  // starts anew
  EXPECT_EQ(Count(host, "PlaySound 1"), 2);
  EXPECT_TRUE(player.isPlaying());
}

// Pausing must leave the flag set: were it cleared, the later ResumeSound and FadingSound would be
// dropped like the three calls before the start.
TYPED_TEST(SoundPlayerTest, PauseKeepsTheFlagSoTheHostIsStillAsked) {
  TypeParam player;
  const host::ClipRecord& host = *this->bridge->sound.players[0];
  player.PauseSound();
  player.ResumeSound();
  player.FadingSound(1, -1);
  EXPECT_TRUE(host.calls.empty());  // not playing: none reaches the host
  player.PlaySound(0);
  player.PauseSound();
  EXPECT_TRUE(player.isPlaying());
  EXPECT_TRUE(player.isPlaying());
  player.ResumeSound();
  player.FadingSound(0, 2.5);
  EXPECT_EQ(host.isPlayingCalls, 2);
  EXPECT_EQ(host.calls, (Calls{"PlaySound 0", "PauseSound", "ResumeSound", "FadingSound 0.000000 2.500000"}));
}

// GetVolume and ResetVolume ask the bridge, GetCachedVolume does not: two reads and one reset make
// the three queries. The cache holds 0.25 because the reset ran before the level went to 0.75.
TYPED_TEST(SoundPlayerTest, TheLevelIsTheBridgesAndTheCacheKeepsTheLastReset) {
  this->bridge->sound.volume = 0.25;
  EXPECT_EQ(TypeParam::GetCachedVolume(), 0.0);
  EXPECT_EQ(TypeParam::GetVolume(), 0.25);
  TypeParam::ResetVolume();
  this->bridge->sound.volume = 0.75;
  EXPECT_EQ(TypeParam::GetCachedVolume(), 0.25);
  EXPECT_EQ(TypeParam::GetVolume(), 0.75);
  EXPECT_EQ(this->bridge->sound.volumeQueries, (std::vector<std::int64_t>{0, 0, 0}));
}

TYPED_TEST(SoundPlayerTest, DesktopBuildsLogInsteadOfReachingAHostAndPauseNothing) {
  // Set before the player is made, since construction is where a host player would be added to the
  // bridge.
  core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  corelib::LogCapture log;
  TypeParam player;
  EXPECT_TRUE(player.isDesktop());
  EXPECT_TRUE(this->bridge->sound.players.empty());
  EXPECT_TRUE(player.LoadSound("/p/a.mp3"));
  player.PlaySound(3);
  player.PlaySound(3);
  player.PauseSound();
  player.ResumeSound();
  player.FadingSound(1, -1);
  player.StopSound();
  std::vector<std::string> lines;
  for (const auto& line : log.Lines()) lines.push_back(line.text);
  EXPECT_EQ(lines, (Calls{"load sound /p/a.mp3", "play sound", "stop sound"}))
      << "pausing, resuming and fading do nothing on a desktop build";
  EXPECT_TRUE(this->bridge->sound.players.empty());
  EXPECT_TRUE(this->bridge->sound.volumeQueries.empty());
}

// Each GetVolume or ResetVolume is one step: the first gives 0.001, the reset stores 0.002, calls
// 3 to 999 bring the level to 0.999. The thousandth value, past 1.0, is still handed out; the next
// call is back at 0.001.
TYPED_TEST(SoundPlayerTest, TheDesktopLevelRampsByAThousandthAndWrapsPastOne) {
  core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  EXPECT_EQ(TypeParam::GetCachedVolume(), 0.0);
  EXPECT_DOUBLE_EQ(TypeParam::GetVolume(), 0.001);
  TypeParam::ResetVolume();  // advances the ramp too
  EXPECT_DOUBLE_EQ(TypeParam::GetCachedVolume(), 0.002);
  for (int call = 3; call < 1000; ++call) TypeParam::GetVolume();
  double expected = 0;
  // Adding step by step repeats the rounding of the ramp, which the exact comparison below needs;
  // a literal 1.0 would differ.
  for (int step = 0; step < 1000; ++step) expected += 0.001;
  const double thousandth = TypeParam::GetVolume();
  EXPECT_EQ(thousandth, expected);  // summed in double precision: just above 1.0
  EXPECT_GT(thousandth, 1.0);
  EXPECT_DOUBLE_EQ(TypeParam::GetVolume(), 0.001);
  EXPECT_TRUE(this->bridge->sound.volumeQueries.empty());
}

// The number of isPlaying calls a simulated playback lasts, in a runtime seeded with `seed`.
template <class Player>
int SimulatedLife(std::uint64_t seed) {
  glimmora::testing::TestRuntime rt;
  core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  rt->Get<core::SharedRandom>().Seed(seed);
  corelib::LogCapture quiet;
  Player player;
  player.PlaySound(0);
  // Starts at one so that the query that finds the end is counted. The loop's bound keeps a
  // playback that does not end from hanging the test.
  int calls = 1;
  while (player.isPlaying() && calls < 100000) ++calls;
  return calls;
}

TYPED_TEST(SoundPlayerTest, ADesktopPlaybackEndsWithAChanceOfOneInAHundredPerQuery) {
  EXPECT_EQ(SimulatedLife<TypeParam>(11), SimulatedLife<TypeParam>(11));  // the generator is seedable
  // SimulatedLife set the flag in its own runtime, which is gone, so this one needs it too.
  core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  runtime::Current().Get<core::SharedRandom>().Seed(5);
  corelib::LogCapture quiet;
  TypeParam player;
  int ends = 0;
  constexpr int kQueries = 20000;
  // PlaySound does nothing while the playback goes on and starts a new one after an end, so every
  // query is a trial. About 200 ends are expected in 20000; the tolerance admits 140 to 260, and
  // the fixed seed makes the result repeatable.
  for (int i = 0; i < kQueries; ++i) {
    player.PlaySound(0);
    if (!player.isPlaying()) ++ends;
  }
  EXPECT_NEAR(ends / double(kQueries), 0.01, 0.003);
}

TEST(SoundModules, MacOSIsADesktopBuildForTheFeatureScriptsOnly) {
  auto bridge = RegisterBridge();
  core::SetFlag("_PLATFORM_MACOS", value::Bool(true));
  soundplayer feature;
  core_library::soundplayer core;
  EXPECT_TRUE(feature.isDesktop());
  EXPECT_FALSE(core.isDesktop());
  EXPECT_EQ(bridge->sound.players.size(), 1u);  // only the core library's player has a host player
  bridge->sound.volume = 0.5;
  EXPECT_DOUBLE_EQ(soundplayer::GetVolume(), 0.001);
  EXPECT_EQ(core_library::soundplayer::GetVolume(), 0.5);
}

// The reset is the third step, hence 0.003. With a ramp shared between the modules the last line
// would read 0.004.
TEST(SoundModules, EachModuleKeepsItsOwnLevels) {
  core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  soundplayer::GetVolume();
  soundplayer::GetVolume();
  soundplayer::ResetVolume();
  EXPECT_DOUBLE_EQ(soundplayer::GetCachedVolume(), 0.003);
  EXPECT_EQ(core_library::soundplayer::GetCachedVolume(), 0.0);
  EXPECT_DOUBLE_EQ(core_library::soundplayer::GetVolume(), 0.001);
}

// The bridge is told to refuse and the log captured before the player is made, because the error
// is logged during construction. Of the two level reads only the first is logged.
TEST(SoundModules, ABridgeWithoutSoundIsLoggedAndNothingReachesIt) {
  auto bridge = RegisterBridge();
  bridge->offersSound = false;
  corelib::LogCapture log;
  soundplayer player;
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "offers no Sound"));
  EXPECT_FALSE(player.LoadSound("/p/a.mp3"));
  player.PlaySound(1);
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(soundplayer::GetVolume(), 0.0);
  EXPECT_EQ(soundplayer::GetVolume(), 0.0);
  EXPECT_EQ(log.Count("the audio level reads 0"), 1u);
}

// No bridge is registered here. The player must report the same error as with a bridge that lacks
// Sound, and play and stop must get by without a host.
TEST(SoundModules, NoBridgeAtAllMakesSilentPlayers) {
  corelib::LogCapture log;
  core_library::soundplayer player;
  player.PlaySound(1);
  player.StopSound();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "offers no Sound"));
  EXPECT_EQ(core_library::soundplayer::GetCachedVolume(), 0.0);
}

}  // namespace
}  // namespace glimmora::sound
