// The version "3.0" sound element inside its EffectAgent, over a recording host player: what each
// state does to the clip, the fade-out, playing out, and one copy per head.
#include "sticker/soundeffect/soundeffect3_new.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "sticker/agent/agent_lookup.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/soundeffect/sound_fixture.h"
#include "sticker/transition/transition.h"
#include "value/table.h"

namespace glimmora::sticker {
namespace {

using Calls = std::vector<std::string>;
using testing::Count;

// Drives the sound element by sending state names to its EffectAgent and compares the exact list
// of calls that reach the recording host player. Triggers carry an optional fade length in frames
// and an optional play count, built by the helper below; an empty value leaves the choice to the
// code under test. Time moves only through Update, in steps of 0.05 seconds. The fixture's own
// element takes host player 0, so elements made inside a test start at player 1.
TriggerArgsPtr Args(std::optional<double> fading = {}, std::optional<double> loop = {}) {
  auto args = std::make_shared<TriggerArgs>();
  args->fading = fading;
  args->loop = loop;
  return args;
}

class SoundEffect3Test : public testing::SoundFixture {
 protected:
  void SetUp() override {
    // Has to run first: it registers the bridge from which the element gets its host player.
    SoundFixture::SetUp();
    sound = std::make_shared<soundeffect3New>(runtime::Current());  // its host player comes from the bridge
    ASSERT_TRUE(sound->ParseConfig(Entry(R"({"name": "a.mp3", "triggerType": 4})"), folder()));
    agent = std::make_unique<EffectAgent>(sound, "bgm");
    // Drops the LoadSound recorded by the parse, so the lists in the tests begin with the first
    // trigger.
    Host().calls.clear();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) agent->Update(0.05, HeadState{});
  }

  std::shared_ptr<soundeffect3New> sound;
  std::unique_ptr<EffectAgent> agent;
};

TEST_F(SoundEffect3Test, TheParseLoadsWithoutPlaying) {
  auto other = std::make_shared<soundeffect3New>(runtime::Current());
  ASSERT_TRUE(
      other->ParseConfig(Entry(R"({"name": "a.mp3", "triggerType": 0, "triggerLoop": 0})"), folder()));
  // Type 0 with an endless loop still only loads the clip; playing is left to a trigger.
  EXPECT_EQ(Host(1).calls, (Calls{"LoadSound " + clip}));
  EXPECT_EQ(other->getAsset("bgm"), nullptr);
  EXPECT_EQ(agent->getAsset("bgm"), agent.get());
}

TEST_F(SoundEffect3Test, PlayPausePlayResumesWhereItPaused) {
  agent->Trigger("playing", Args({}, 2));
  agent->Trigger("paused", Args());
  agent->Trigger("playing", Args({}, 2));
  // The second "playing" carries a play count too, but a paused clip is resumed, so the count is
  // not sent again.
  EXPECT_EQ(Host().calls, (Calls{"PlaySound 2", "PauseSound", "ResumeSound"}));
  EXPECT_EQ(agent->GetStateName(), "playing");
}

TEST_F(SoundEffect3Test, InvisibleThenPlayStartsFromTheBeginning) {
  agent->Trigger("playing", Args());
  agent->Trigger("invisible", Args());
  agent->Trigger("playing", Args());
  // Going invisible also stops the clip, which is why the next play is a new PlaySound and not a
  // ResumeSound. Without a given count it is played once.
  EXPECT_EQ(Host().calls, (Calls{"PlaySound 1", "PauseSound", "StopSound", "PlaySound 1"}));
}

TEST_F(SoundEffect3Test, AFadeOutOfTwentyFramesRunsOneSecondWithTheClipPlayingThenStops) {
  agent->Trigger("playing", Args());
  Host().calls.clear();
  agent->Trigger("invisible", Args(20));
  // The two numbers are the starting volume and its change per second: 20 frames last 1 second, so
  // 1 falls by 1 per second.
  EXPECT_EQ(Host().calls, (Calls{"FadingSound 1.000000 -1.000000"}));  // the stop before it does not pause
  Frames(20);
  EXPECT_EQ(Host().calls,
            (Calls{"FadingSound 1.000000 -1.000000"}));  // the per-update factors leave it alone
  // While the fade runs, the agent reports "paused" although "invisible" was asked for.
  EXPECT_EQ(agent->GetStateName(), "paused");
  // Allows two updates for the end, so the test does not fix which of them closes the fade.
  Frames(2);
  EXPECT_EQ(Host().calls, (Calls{"FadingSound 1.000000 -1.000000", "PauseSound", "StopSound"}));
  EXPECT_EQ(agent->GetStateName(), "invisible");
}

TEST_F(SoundEffect3Test, AFadeInStartsFromSilence) {
  agent->Trigger("playing", Args(10));
  // Ten frames are 0.5 seconds, so the volume climbs from 0 at 1 / 0.5 = 2 per second.
  EXPECT_EQ(Host().calls, (Calls{"PlaySound 1", "FadingSound 0.000000 2.000000"}));
}

TEST_F(SoundEffect3Test, PlayingOutTurnsTheAgentInvisibleInTheFirstUpdateAfterTheEnd) {
  agent->Trigger("playing", Args({}, 1));
  agent->TestTrigger();
  Frames(3);
  EXPECT_EQ(agent->GetStateName(), "playing");
  // Nothing notifies the agent; it has to notice the silent player in its next Update.
  Host().playing = false;  // the clip ended by itself
  Frames(1);
  EXPECT_EQ(agent->GetStateName(), "invisible");
  EXPECT_EQ(agent->TestTrigger(), AgentState::Invisible);
}

TEST_F(SoundEffect3Test, AHiddenHeadPausesAndItsReturnResumes) {
  agent->Trigger("playing", Args());
  agent->SetShow(false);
  agent->SetShow(true);
  // Hiding pauses without StopSound, unlike "invisible", so the clip keeps its position.
  EXPECT_EQ(Host().calls, (Calls{"PlaySound 1", "PauseSound", "ResumeSound"}));
}

TEST_F(SoundEffect3Test, APlayCountThatIsNoWholeNumberFromZeroPlaysOnce) {
  // A negative, a value too large for any integer type and a NaN, which fails every comparison;
  // each must end up as a count of 1.
  for (double loop : {-3.0, 1e300, std::numeric_limits<double>::quiet_NaN()}) {
    // Without this the next round would find the clip already playing and would not start it
    // afresh.
    agent->Trigger("invisible", Args());
    agent->Trigger("playing", Args({}, loop));
  }
  EXPECT_EQ(Count(Host(), "PlaySound 1"), 3);
}

// A head target holding one sound agent, as the containers do for a per-head entry.
class SoundHead : public AgentLookup {
 public:
  EffectAgent* getAsset(std::string_view name) override { return agent->getAsset(name); }
  // Must stay above the agent: members are initialised in declaration order, and the agent is
  // built from this pointer.
  std::shared_ptr<soundeffect3New> sound = std::make_shared<soundeffect3New>(runtime::Current());
  std::shared_ptr<EffectAgent> agent = std::make_shared<EffectAgent>(sound, "bgm");
};

TEST_F(SoundEffect3Test, ThreeHeadsLoadThreeCopiesAndEachPlaysItsOwn) {
  const value::Value entry = Entry(R"({"name": "a.mp3", "triggerType": 4})");
  const value::TablePtr config = Entry(R"({"transitions": {"start": {
      "conditions": [{"preState": "", "triggers": ""}],
      "targets": [{"targetPart": "bgm", "targetState": "playing", "loop": 0}]}}})")
                                     .asTable();
  // A fixed seed keeps the run repeatable.
  std::mt19937_64 random{1};
  // Each machine keeps a raw pointer to its head. The heads are held by unique_ptr so that growth
  // of the vector does not move them, and are declared first so that they outlive the machines.
  std::vector<std::unique_ptr<SoundHead>> heads;
  std::vector<std::unique_ptr<transition>> machines;
  for (int i = 0; i < 3; ++i) {
    heads.push_back(std::make_unique<SoundHead>());
    ASSERT_TRUE(heads.back()->sound->ParseConfig(entry, folder()));
    machines.push_back(std::make_unique<transition>(heads.back().get(), nullptr, random));
    machines.back()->ParseConfig(config);
  }
  ASSERT_EQ(bridge->sound.players.size(), 4u);  // the fixture's own, then one per head
  // Player 0 is the fixture's, so head 1 owns Host(2); only that player may start.
  machines[1]->Update({});
  EXPECT_EQ(Count(Host(2), "PlaySound 0"), 1);
  EXPECT_EQ(Count(Host(1), "PlaySound 0") + Count(Host(3), "PlaySound 0"), 0);
  machines[0]->Update({});
  machines[2]->Update({});
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(Count(Host(i), "LoadSound " + clip), 1);
    EXPECT_EQ(Count(Host(i), "PlaySound 0"), 1);
  }
}

}  // namespace
}  // namespace glimmora::sticker
