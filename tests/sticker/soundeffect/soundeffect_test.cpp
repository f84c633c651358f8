// The version-1 sound element over a recording host player: untriggered sounds play from the parse,
// triggered ones start through the shared trigger tree and stop on loss when they should.
#include "sticker/soundeffect/soundeffect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/soundeffect/sound_fixture.h"
#include "sticker/support/trigger_element_double.h"

namespace glimmora::sticker {
namespace {

using testing::Actions;
using Calls = std::vector<std::string>;
using testing::Count;

class SoundEffectTest : public testing::SoundFixture {
 protected:
  std::shared_ptr<soundeffect> Parse(const char* json, bool expectLoaded = true) {
    auto sound = std::make_shared<soundeffect>(runtime::Current());
    EXPECT_EQ(sound->ParseConfig(Entry(json), folder()), expectLoaded);
    return sound;
  }
  static void Frames(soundeffect& sound, const ActionList* actions, int count = 1) {
    HeadState head;
    head.action = actions;
    for (int i = 0; i < count; ++i) sound.Update(0.05, head);
  }
  const ActionList openList = Actions({4});
  const ActionList closedList = Actions({});
  const ActionList* open = &openList;
  const ActionList* closed = &closedList;
  glimmora::testing::TempDir outsideFolder;
};

TEST_F(SoundEffectTest, AnUntriggeredEndlessSoundPlaysFromTheParseUntilItIsStopped) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 0, "triggerLoop": 0, "triggerStop": false})");
  EXPECT_EQ(sound->path, clip);
  EXPECT_EQ(Host().calls, (Calls{"LoadSound " + clip, "PlaySound 0"}));
  Frames(*sound, open, 3);
  Frames(*sound, nullptr, 3);  // no faces, no actions
  sound->SetShow(false);
  sound->SetShow(true);
  EXPECT_EQ(Host().calls.size(), 2u);
  sound->StopSound();  // the container's release
  EXPECT_EQ(Host().calls.back(), "StopSound");
}

TEST_F(SoundEffectTest, WithTriggerStopTheSoundStopsInTheFirstUpdateWithoutItsCode) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 4, "triggerLoop": 2, "triggerStop": true})");
  EXPECT_EQ(Host().calls, (Calls{"LoadSound " + clip}));  // not played at parse
  Frames(*sound, closed, 2);
  EXPECT_EQ(Count(Host(), "PlaySound 2"), 0);
  Frames(*sound, open, 3);
  EXPECT_EQ(Count(Host(), "PlaySound 2"), 1);
  EXPECT_TRUE(sound->play);
  Frames(*sound, closed);
  EXPECT_EQ(Host().calls.back(), "StopSound");
  EXPECT_FALSE(sound->play);
  EXPECT_EQ(sound->stateType, behdefined::stateType::NULL_STATE);
  Frames(*sound, open);
  EXPECT_EQ(Count(Host(), "PlaySound 2"), 2);
}

TEST_F(SoundEffectTest, WithTriggerStopAHiddenHeadStopsTheSound) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 4, "triggerLoop": 1, "triggerStop": true})");
  Frames(*sound, open, 2);
  sound->SetShow(false);
  EXPECT_EQ(Host().calls.back(), "StopSound");
  EXPECT_FALSE(sound->play);
  EXPECT_FALSE(sound->lastAction);
  Frames(*sound, open);  // the mouth still open when the head returns: it starts again
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 2);
}

TEST_F(SoundEffectTest, WithoutTriggerStopTheSoundPlaysToItsEndAndANewStartWaitsForIt) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 4, "triggerLoop": 1, "triggerStop": false})");
  Frames(*sound, open, 2);
  Frames(*sound, closed, 2);
  sound->SetShow(false);
  EXPECT_EQ(Count(Host(), "StopSound"), 0);
  Frames(*sound, open, 2);  // a new start while it plays
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 1);
  EXPECT_GE(Host().isPlayingCalls, 1);
  Host().playing = false;  // the clip ended
  Frames(*sound, closed);
  Frames(*sound, open);
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 2);
}

TEST_F(SoundEffectTest, ADelayedSoundStartsAfterItsDelay) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 4, "triggerDelay": 3, "triggerLoop": 1,
                         "triggerStop": true})");
  Frames(*sound, open, 3);
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 0);
  Frames(*sound, open);
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 1);
}

TEST_F(SoundEffectTest, KeysLeftOutHaveTheirDefaults) {
  // No triggerLoop: the clip plays once.
  Parse(R"({"name": "a.mp3", "triggerType": 0})");
  EXPECT_EQ(Host(0).calls.back(), "PlaySound 1");
  // No triggerStop: it plays to its end like false.
  auto noStop = Parse(R"({"name": "a.mp3", "triggerType": 4, "triggerLoop": 1})");
  Frames(*noStop, open);
  EXPECT_EQ(Count(Host(1), "PlaySound 1"), 1);
  // No triggerType: always triggered, nothing to lose.
  auto noCode = Parse(R"({"name": "a.mp3", "triggerLoop": 3, "triggerStop": true})");
  EXPECT_EQ(Count(Host(2), "PlaySound 3"), 0);
  Frames(*noCode, closed, 3);
  EXPECT_EQ(Count(Host(2), "PlaySound 3"), 1);
  EXPECT_EQ(Count(Host(2), "StopSound"), 0);
}

TEST_F(SoundEffectTest, EntriesThatNameNoClipInsideThePackageFail) {
  corelib::LogCapture log;
  for (const char* json : {R"({"triggerType": 0})", R"({"name": 5})", R"({"name": ""})",
                           R"({"name": "../outside.mp3", "triggerType": 0})",
                           R"({"name": "/etc/passwd", "triggerType": 0})", "[1, 2]"}) {
    SCOPED_TRACE(json);
    auto sound = Parse(json, false);
    sound->Play();  // reaches a player without a clip, harmlessly
  }
  for (const auto& record : bridge->sound.players) EXPECT_EQ(Count(*record, "LoadSound " + clip), 0);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "without a clip name"));
}

TEST_F(SoundEffectTest, AClipThatDoesNotLoadIsNotPlayed) {
  auto sound = std::make_shared<soundeffect>(runtime::Current());  // its host player is made with it
  Host().loads = false;
  EXPECT_FALSE(sound->ParseConfig(Entry(R"({"name": "a.mp3", "triggerType": 0})"), folder()));
  EXPECT_EQ(Host().calls, (Calls{"LoadSound " + clip}));
}

TEST_F(SoundEffectTest, ASoundAnswersNoNameSearch) {
  auto sound = Parse(R"({"name": "a.mp3", "triggerType": 0})");
  EXPECT_EQ(sound->getAsset("a.mp3"), nullptr);
  EXPECT_EQ(sound->targetType, behdefined::targetType::Music);
}

}  // namespace
}  // namespace glimmora::sticker

namespace glimmora::sticker {
namespace {

// The host player opens a clip by its path: a clip that links out of the package, a FIFO or a missing
// file is never handed to it.
TEST_F(SoundEffectTest, OnlyAClipThatIsAFileOfThePackageReachesTheHost) {
  const std::string outside = outsideFolder.Write("secret.mp3", "secret");
  std::filesystem::create_symlink(outside, std::filesystem::path(folder()) / "linked.mp3");
  ASSERT_EQ(mkfifo((std::filesystem::path(folder()) / "pipe.mp3").c_str(), 0600), 0);
  for (const char* name : {"linked.mp3", "pipe.mp3", "none.mp3"}) {
    corelib::LogCapture log;
    Parse(("{\"name\": \"" + std::string(name) + "\", \"triggerType\": 0}").c_str(), false);
    const bool said =
        log.Contains(corelib::LogLevel::Error, std::string("the clip ") + name + " is not a file") ||
        log.Contains(corelib::LogLevel::Error, std::string(name) + " leads out of the package folder");
    EXPECT_TRUE(said) << name;
  }
  for (std::size_t i = 0; i < bridge->sound.players.size(); ++i)
    for (const std::string& call : Host(i).calls)
      EXPECT_EQ(call.rfind("LoadSound", 0), std::string::npos) << call;
  Parse(R"({"name": "a.mp3", "triggerType": 0})");
}

}  // namespace
}  // namespace glimmora::sticker
