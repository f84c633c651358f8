// The audio component nodes and "SpawnAudio": the volume gate, the path check, the six exec inputs
// over a recording host bridge, and what a blueprint reset and stop leave of the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_nodes/audio/spawn_audio.h"
#include "engine_node_fixture.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/particle_component.h"

namespace glimmora::blueprint {
namespace {

using testing::Exec;
using testing::GraphDescription;
using value::Value;
using Calls = std::vector<std::string>;

std::string ComponentPath(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.componet.audio." + file;
}
constexpr const char* kSpawnAudio = "bluecore.bluenodes.audio.spawn_audio";

// The tests pass the nodes either no component at all, the host node or the component itself, and
// all three must end at this one audio component on `host`.
class AudioNodes : public testing::EngineNodeFixture {
 protected:
  void SetUp() override {
    EngineNodeFixture::SetUp();
    audio = Add<tamrixcore::AudioComponent>(host, tamrixcore::CT_AUDIO);
  }
  std::shared_ptr<tamrixcore::AudioComponent> audio;
};

TEST_F(AudioNodes, VolumeGainsInsideTheRangeAreAppliedAndTheChainGoesOnEitherWay) {
  struct Case {
    std::int64_t gain;
    double volume;
  };
  // 20 and -20 are refused, so the volume stays at its starting 1.0; 19 and -19 are applied as
  // they are. 0 is an ordinary gain and must not be taken for a missing one.
  for (const Case& c : {Case{20, 1.0}, Case{-20, 1.0}, Case{19, 19.0}, Case{-19, -19.0}, Case{0, 0.0}}) {
    // Each case gets a fresh blueprint, so the one left running by the case before is stopped
    // first. The new one knows its host only through "Node", which is how "set" finds the
    // component without a value on its first pin.
    if (bp->isrunning) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    // A known start value tells a refused gain (still 1.0) from one left over from another case.
    audio->Volume = 1.0;
    RunOnce({.nodes = {{"set", ComponentPath("setvolume"), {{2, value::Int(c.gain)}}},
                       {"after", testing::kTracePath, {{1, Value("after")}}}},
             .links = {Exec("set", 1, "after")}},
            "set");
    EXPECT_EQ(audio->Volume, c.volume) << c.gain;
    // The trace must run once for a refused gain as well: the node follows its exec output whether
    // or not it wrote the volume.
    EXPECT_EQ(testing::TakeTraceLines(log).size(), 1u) << c.gain;
  }
}

TEST_F(AudioNodes, PlayPauseAndStopReachTheComponent) {
  // "stop" is built but not linked, so the run goes through "play" and "pause" only and ends
  // paused; the stop node is called by hand below.
  testing::BuiltNodes nodes = RunOnce({.nodes = {{"play", ComponentPath("play")},
                                                 {"pause", ComponentPath("pause")},
                                                 {"stop", ComponentPath("stop")}},
                                       .links = {Exec("play", 1, "pause")}},
                                      "play");
  EXPECT_TRUE(audio->isPaused());
  value::Values out;
  // Called directly with the host node, play finds the component on it and also lifts the pause.
  // The stop call further down hands over the component itself, so both forms of the argument are
  // covered.
  nodes.at("play")->_OnUpdateInto({Value(host)}, out);
  EXPECT_EQ(audio->GetStatus(), tamrixcore::AS_PLAYING);
  EXPECT_FALSE(audio->isPaused());
  nodes.at("stop")->_OnUpdateInto({Value(audio)}, out);
  EXPECT_EQ(audio->GetStatus(), tamrixcore::AS_STOP);
}

TEST(SpawnAudioPath, TakesTheLastThreeBytesCaseSensitively) {
  struct Case {
    const char* path;
    bool plays;
  };
  // Only the tail counts: "ogg" and "xmp3" pass without a dot, "gg" is too short to hold a suffix,
  // and the trailing space in "/p/a.ogg " turns the last three bytes into "gg ".
  const Case cases[] = {{"/p/a.mp3", true},  {"/p/a.ogg", true},  {"/p/a.OGG", false}, {"/p/a.Mp3", false},
                        {"ogg", true},       {"xmp3", true},      {"gg", false},       {"", false},
                        {"/p/a.wav", false}, {"/p/a.ogg ", false}};
  for (const Case& c : cases) EXPECT_EQ(IsSpawnAudioPath(c.path), c.plays) << c.path;
}

class SpawnAudioNode : public testing::EngineNodeFixture {
 protected:
  void SetUp() override {
    EngineNodeFixture::SetUp();
    // Registered before the graph starts, so that the players the nodes create end up in the
    // recorder the tests inspect.
    rt->Get<host::BridgeModule>().Register(bridge);
    // Every node on one chain, so that all compile; the start runs "caps"'s refused create.
    GraphDescription d;
    // Input 2 comes back as the argument of the recorded play call: "ogg" sets it to 1 and gives
    // "PlaySound 1", while "mp3" leaves it out and gives "PlaySound 0".
    d.nodes = {{"caps", kSpawnAudio, {{1, Value("/p/a.OGG")}}},
               {"ogg", kSpawnAudio, {{1, Value("/p/a.ogg")}, {2, value::Int(1)}}},
               {"mp3", kSpawnAudio, {{1, Value("/p/b.mp3")}}}};
    d.links = {Exec("caps", 1, "ogg"), Exec("ogg", 1, "mp3")};
    nodes = Start(d, "caps");
    // The refused create of "caps" has already logged its path error during the start. Dropping it
    // here means a later match can only come from the test's own calls.
    log.Clear();
  }
  // The cast is unchecked, so `key` must name one of the SpawnAudio nodes built in SetUp; an
  // unknown key throws from at().
  SpawnAudio& Node(const std::string& key) { return static_cast<SpawnAudio&>(*nodes.at(key)); }
  // Players are numbered in the order they were created, across all nodes. One that was replaced
  // keeps its index and its calls, so Host(1) can still be read once Host(2) exists.
  const host::ClipRecord& Host(std::size_t player) { return *bridge->sound.players.at(player); }

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  testing::BuiltNodes nodes;
};

TEST_F(SpawnAudioNode, CreateChecksThePathAndLeavesTheNewPlayerSilent) {
  // Branch(0) ends the chain. Create answers with it whether the path is refused, as here, or
  // accepted, as with "ogg" below, so the result alone does not tell success.
  EXPECT_EQ(Node("caps").Update(A_CREATE), BlueNode::Branch(0));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "path is not valid:/p/a.OGG"));
  EXPECT_TRUE(bridge->sound.players.empty());
  EXPECT_EQ(Node("ogg").Update(A_CREATE), BlueNode::Branch(0));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "musicPath /p/a.ogg,/p/a.ogg"));
  ASSERT_EQ(bridge->sound.players.size(), 1u);
  EXPECT_EQ(Host(0).calls, Calls{"LoadSound /p/a.ogg"});
  // A refused create&play keeps the old player and still goes on.
  EXPECT_EQ(Node("caps").Update(A_CREATE_PLAY), BlueNode::Branch(1));
  EXPECT_EQ(Node("ogg").Update(A_CREATE_PLAY), BlueNode::Branch(1));
  // The second create made a second player rather than loading into the first, and the refused one
  // of "caps" added none.
  ASSERT_EQ(bridge->sound.players.size(), 2u);
  EXPECT_EQ(Host(1).calls, (Calls{"LoadSound /p/a.ogg", "PlaySound 1"}));
  // A create while a sound plays stops it; the new player stays silent.
  EXPECT_EQ(Node("ogg").Update(A_CREATE), BlueNode::Branch(0));
  EXPECT_EQ(Host(1).calls, (Calls{"LoadSound /p/a.ogg", "PlaySound 1", "StopSound"}));
  EXPECT_EQ(Host(2).calls, Calls{"LoadSound /p/a.ogg"});
}

TEST_F(SpawnAudioNode, PlayerCallsBeforeAnyCreateAreLoggedAndEndTheChain) {
  struct Case {
    std::int64_t input;
    const char* message;
  };
  for (const Case& c :
       {Case{A_PLAY, "SpawnAudio, nil, A_PLAY"}, Case{A_PAUSE, "SpawnAudio, nil, A_PAUSE"},
        Case{A_RESUME, "SpawnAudio, nil, A_RESUME"}, Case{A_STOP, "SpawnAudio, nil, A_STOP"}}) {
    EXPECT_EQ(Node("mp3").Update(c.input), BlueNode::Branch(0)) << c.message;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message)) << c.message;
  }
  // None of the four inputs makes a player on demand, although the node's path is a valid one.
  EXPECT_TRUE(bridge->sound.players.empty());
}

TEST_F(SpawnAudioNode, PlayStartsOnlyASoundThatDoesNotPlayAndReplaysOneThatEnded) {
  SpawnAudio& ogg = Node("ogg");
  ogg.Update(A_CREATE);
  ogg.Update(A_PLAY);
  // The second play finds the sound already playing and must add no call to the record.
  ogg.Update(A_PLAY);
  EXPECT_EQ(Host(0).calls, (Calls{"LoadSound /p/a.ogg", "PlaySound 1"}));
  ogg.Update(A_PAUSE);
  ogg.Update(A_PLAY);
  EXPECT_EQ(Host(0).calls, (Calls{"LoadSound /p/a.ogg", "PlaySound 1", "PauseSound"}))
      << "paused: left paused";
  ogg.Update(A_RESUME);
  EXPECT_EQ(Host(0).calls.back(), "ResumeSound");
  // The sound played once and ended by itself: play plays it again.
  bridge->sound.players[0]->playing = false;
  // Clearing `playing` in the record stands for a sound that ran out. Unlike the paused case
  // above, play now starts it again, with the same argument 1.
  ogg.Update(A_PLAY);
  EXPECT_EQ(Host(0).calls.back(), "PlaySound 1");
  // Stop then play plays the loaded file again.
  ogg.Update(A_STOP);
  ogg.Update(A_PLAY);
  EXPECT_EQ(Host(0).calls, (Calls{"LoadSound /p/a.ogg", "PlaySound 1", "PauseSound", "ResumeSound",
                                  "PlaySound 1", "StopSound", "PlaySound 1"}));
  // One player served the whole sequence, and the record above has a single "LoadSound": neither a
  // replay nor a play after a stop loads the file again.
  EXPECT_EQ(bridge->sound.players.size(), 1u);
}

TEST_F(SpawnAudioNode, AResetKeepsThePlayerAndAStopDropsIt) {
  SpawnAudio& mp3 = Node("mp3");
  mp3.Update(A_CREATE_PLAY);
  bp->Reset();
  // The reset silences the sound but the node keeps its player, so the next play needs no new
  // "LoadSound".
  EXPECT_EQ(Host(0).calls, (Calls{"LoadSound /p/b.mp3", "PlaySound 0", "StopSound"}));
  mp3.Update(A_PLAY);
  EXPECT_EQ(Host(0).calls.back(), "PlaySound 0");
  bp->Stop();
  EXPECT_EQ(Host(0).calls.back(), "StopSound");
  // Stopping the blueprint also drops the player, after which the node answers like one that never
  // created any.
  EXPECT_EQ(mp3.Player(), nullptr);
  log.Clear();
  mp3.Update(A_PLAY);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "SpawnAudio, nil, A_PLAY"));
}

TEST_F(AudioNodes, OnlyCreateAndPlayGoesOnThroughThen) {
  rt->Get<host::BridgeModule>().Register(std::make_shared<host::RecordingDovrapp>());
  GraphDescription d;
  d.nodes = {{"seq", "bluecore.bluenodes.controlflow.sequence2"},
             {"play", kSpawnAudio, {{1, Value("/p/a.ogg")}}},
             {"load", kSpawnAudio, {{1, Value("/p/a.ogg")}}},
             {"played", testing::kTracePath, {{1, Value("played")}}},
             {"loaded", testing::kTracePath, {{1, Value("loaded")}}}};
  // The fourth argument picks the exec input a link enters: output 1 of the sequence enters "play"
  // at A_CREATE_PLAY, output 2 enters "load" at A_CREATE.
  d.links = {Exec("seq", 1, "play", A_CREATE_PLAY), Exec("seq", 2, "load", A_CREATE),
             Exec("play", 1, "played"), Exec("load", 1, "loaded")};
  RunOnce(d, "seq");
  // "loaded" is missing because a plain create returns Branch(0). The "nil" is the trace's second
  // input, which nothing is linked to.
  EXPECT_EQ(testing::TakeTraceLines(log), std::vector<std::string>{testing::TraceLine("played", "nil")});
}

}  // namespace
}  // namespace glimmora::blueprint
