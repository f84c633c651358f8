// The audio stretch and record modules over a page scene: one table of call sequences with their
// answers (refusals before the node, Start without a path, one node for two creates, a Clear after the
// node went with its parent or its scene, a speed that reaches the player only at the next Start, the
// player's Stop answer passed through), and what the player and the scene hold after each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"

namespace glimmora::pages::cutter {
namespace {

using tamrixcore::AudioPlayerComponent;

int NodesNamed(const tamrixcore::ScenePtr& scene, const std::string& name) {
  int n = 0;
  // The comparison adds 1 for an equal name and 0 otherwise. Names are compared whole, so a node
  // whose name merely contains the searched one does not count.
  for (const tamrixcore::NodePtr& node : scene->AllNodes()) n += node->GetName() == name;
  return n;
}

// Everything one case works on: its scene, both modules, and the log. Each case builds a new one,
// so no node, field or log line passes from one case to the next.
struct Stage {
  tamrixcore::SceneManager& scenes = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager();
  tamrixcore::ScenePtr scene = scenes.CreateScene("video_cutter");
  AudioStretch stretch;
  AudioRecord record;
  corelib::LogCapture log;
  // The players as they were made (kept past a Clear, to read their calls).
  std::shared_ptr<AudioPlayerComponent> stretchPlayer, recordPlayer;

  // Runs after each step and copies a player only when the module has one. After a Clear the
  // module's pointer is null, and the copy from the earlier step stays, so the checks can still
  // read the player.
  void Keep() {
    if (stretch.audiocomponent) stretchPlayer = stretch.audiocomponent;
    if (record.audiocomponent) recordPlayer = record.audiocomponent;
  }
};

// One call with the answer it must give. The label is printed when the answer differs, which tells
// equal calls within a case apart from other kinds of step.
struct Step {
  const char* what;
  std::function<bool(Stage&)> call;
  bool answer;
};

// The steps run in order, then the check looks at the state they left. A check may make further
// calls itself, as the one for the new speed does with a second Start.
struct Case {
  const char* name;
  std::vector<Step> steps;
  std::function<void(Stage&)> check;
};

Step CreateStretch(bool answer = true) {
  return {"CreartAudioStretch", [](Stage& s) { return s.stretch.CreartAudioStretch(s.scene); }, answer};
}
Step SetParam(std::string path, double speed, bool answer) {
  // The path and speed are captured by value, because the step runs long after this function has
  // returned and its parameters are gone.
  return {"SetParam", [path, speed](Stage& s) { return s.stretch.SetParam(path, speed); }, answer};
}
Step Start(bool answer) {
  return {"Start", [](Stage& s) { return s.stretch.Start(); }, answer};
}
Step Stop(bool answer) {
  return {"Stop", [](Stage& s) { return s.stretch.Stop(); }, answer};
}
// Expects true in every place it is used, including a second Clear with no node left. Clearing is
// thus allowed at any time and says nothing about whether something was removed.
Step ClearStretch() {
  return {"Clear", [](Stage& s) { return s.stretch.Clear(s.scene); }, true};
}
Step CreateRecord() {
  return {"CreartAudioRecord", [](Stage& s) { return s.record.CreartAudioRecord(s.scene); }, true};
}
Step StartRecord(bool answer) {
  return {"StartRecord", [](Stage& s) { return s.record.StartRecord(); }, answer};
}
Step StopRecord(bool answer) {
  return {"StopRecord", [](Stage& s) { return s.record.StopRecord(); }, answer};
}
Step ClearRecord() {
  return {"AudioRecordClear", [](Stage& s) { return s.record.Clear(s.scene); }, true};
}
// The stretch node moved under a node of the scene, which is then deleted with it.
Step DeleteStretchParent() {
  return {"delete the parent",
          [](Stage& s) {
            // Moving the node first makes its deletion come from outside the module. The module
            // still holds its pointer to the node and is not told.
            tamrixcore::NodePtr parent = s.scene->CreateNode(tamrixcore::CT_NODE);
            parent->AttachNode(s.stretch.node);
            return s.scene->DeleteNode(parent);
          },
          true};
}
// The page's Exit: its scene deleted with everything in it, no Clear.
Step DeleteScene() {
  // The stage keeps its own pointer to the deleted scene, so a later Clear can still be called
  // with it.
  return {"delete the scene", [](Stage& s) { return s.scenes.DeleteScene(s.scene); }, true};
}

TEST(AudioNodes, EachCallSequenceAnswersAndLeavesWhatTheModulesPromise) {
  const Case cases[] = {
      {"Start after the create and before any SetParam",
       {CreateStretch(), Start(false)},
       [](Stage& s) { EXPECT_FALSE(s.stretchPlayer->IsPlaying()); }},
      {"SetParam before the create keeps nothing",
       {SetParam("comm:music.mp3", 1.5, false), CreateStretch(), Start(false)},
       [](Stage& s) {
         // A SetParam refused for want of a node must not store its values either; otherwise the
         // Start after the create would find a path and play.
         EXPECT_EQ(s.stretch.path, "");
         EXPECT_EQ(s.stretch.speed, 0.0);
       }},
      {"an absent scene makes nothing",
       {{"CreartAudioStretch(nil)", [](Stage& s) { return s.stretch.CreartAudioStretch(nullptr); }, false},
        Stop(false)},
       [](Stage& s) {
         EXPECT_EQ(s.stretch.node, nullptr);
         // The create line is logged when a node is made, so a refused create must leave none.
         EXPECT_FALSE(s.log.Contains("AudioStretch:CreartAudioStretch"));
       }},
      {"the node and its player as made",
       {CreateStretch(), CreateStretch()},
       [](Stage& s) {
         // The second create answers true as well but finds the node already there. One node and
         // one line prove that it did nothing more.
         EXPECT_EQ(NodesNamed(s.scene, "AudioStretch"), 1);
         EXPECT_EQ(s.log.Count("AudioStretch:CreartAudioStretch"), 1u);
         EXPECT_TRUE(s.log.Contains(corelib::LogLevel::Info, "AudioStretch:CreartAudioStretch"));
         EXPECT_TRUE(s.stretch.isInit);
         EXPECT_EQ(s.stretchPlayer->GetMode(), 3);
         EXPECT_EQ(s.stretchPlayer->GetDriverType(), 2);
         EXPECT_FALSE(s.stretchPlayer->GetLoop());
         EXPECT_EQ(s.stretchPlayer->GetSceneID(), s.scene->GetStaticID());
       }},
      {"two CreartAudioRecord make one node and one line",
       {CreateRecord(), CreateRecord()},
       [](Stage& s) {
         EXPECT_EQ(NodesNamed(s.scene, "AudioRecord"), 1);
         EXPECT_EQ(s.log.Count("AudioRecord:CreartAudioRecord"), 1u);
         // The two modules log at different levels: the record module's create is an error line,
         // the stretch module's an info line.
         EXPECT_TRUE(s.log.Contains(corelib::LogLevel::Error, "AudioRecord:CreartAudioRecord"));
         EXPECT_EQ(s.recordPlayer->GetMode(), 1);
       }},
      {"a new speed while playing reaches the player at the next Start",
       {CreateStretch(), SetParam("comm:music.mp3", 1.5, true), Start(true),
        SetParam("comm:music.mp3", 0.5, true)},
       [](Stage& s) {
         // SetParam stores the speed in the module and does not touch the player. After 1.5, Start
         // and 0.5, the player still has 1.5, and the Start below hands it the 0.5.
         EXPECT_EQ(s.stretchPlayer->GetSpeed(), 1.5);
         EXPECT_EQ(s.stretchPlayer->GetPath(), "comm:music.mp3");
         EXPECT_TRUE(s.stretch.Start());
         EXPECT_EQ(s.stretchPlayer->GetSpeed(), 0.5);
       }},
      {"Stop passes the player's answer",
       {CreateStretch(), Stop(false), SetParam("comm:a.wav", 1, true), Start(true), Stop(true), Stop(false)},
       [](Stage&) {}},
      {"StartRecord and StopRecord need the node and pass the player's answer",
       {StartRecord(false), StopRecord(false), CreateRecord(), StopRecord(false), StartRecord(true),
        StopRecord(true), StartRecord(true), ClearRecord(), StartRecord(false), ClearRecord()},
       [](Stage& s) {
         EXPECT_EQ(NodesNamed(s.scene, "AudioRecord"), 0);
         // The case clears twice, but the line comes from the one that had a node to remove.
         EXPECT_EQ(s.log.Count("AudioRecord:Clear"), 1u);
         EXPECT_FALSE(s.record.isInit);
         // The last StartRecord was never followed by a StopRecord, so it is the Clear that must
         // end the recording before it lets the player go.
         EXPECT_FALSE(s.recordPlayer->IsPlaying()) << "stopped by the Clear";
         EXPECT_EQ(s.recordPlayer->GetDriverType(), 1);
       }},
      {"Clear lets the node go and resets the fields",
       {CreateStretch(), SetParam("comm:a.wav", 2, true), Start(true), ClearStretch(), Start(false),
        Stop(false), ClearStretch()},
       [](Stage& s) {
         EXPECT_EQ(NodesNamed(s.scene, "AudioStretch"), 0);
         EXPECT_EQ(s.log.Count("AudioStretch:Clear"), 1u);
         EXPECT_EQ(s.stretch.path, "");
         EXPECT_EQ(s.stretch.speed, 0.0);
         EXPECT_FALSE(s.stretch.isInit);
         EXPECT_EQ(s.stretch.audiocomponent, nullptr);
         EXPECT_FALSE(s.stretchPlayer->IsPlaying());
         // The player was given driver type 2 at the create. Clear sets it to 1 before the module
         // drops it, which the kept pointer still shows.
         EXPECT_EQ(s.stretchPlayer->GetDriverType(), 1);
       }},
      {"Clear after the node's parent was deleted deletes nothing twice",
       {CreateStretch(), SetParam("comm:a.wav", 1, true), DeleteStretchParent(), Start(false),
        ClearStretch()},
       [](Stage& s) {
         // The node was already released with its parent, yet Clear still logs its line and resets
         // the fields. It must notice the released node and not delete it again.
         EXPECT_EQ(s.stretch.node, nullptr);
         EXPECT_EQ(s.log.Count("AudioStretch:Clear"), 1u);
         EXPECT_EQ(s.stretch.path, "");
       }},
      {"the page's Exit deletes the nodes and leaves the fields until Initialize",
       {CreateStretch(), SetParam("comm:a.wav", 1.25, true), CreateRecord(), DeleteScene()},
       [](Stage& s) {
         EXPECT_TRUE(s.stretch.isInit);
         EXPECT_EQ(s.stretch.path, "comm:a.wav");
         // A held pointer does not mean a living node. The module must ask whether it was
         // released, since neither the pointer nor isInit changes when the scene goes.
         EXPECT_TRUE(s.stretch.node->isReleased());
         EXPECT_TRUE(s.record.node->isReleased());
         EXPECT_FALSE(s.stretch.Start()) << "its player went with the scene";
         EXPECT_TRUE(s.record.Clear(s.scene));
         // Initialize forgets the released node and the old path and speed, so the next create
         // starts anew.
         s.stretch.Initialize(s.scene);
         EXPECT_EQ(s.stretch.node, nullptr);
         EXPECT_EQ(s.stretch.path, "");
         EXPECT_EQ(s.stretch.speed, 0.0);
         EXPECT_FALSE(s.stretch.isInit);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    for (const Step& step : c.steps) {
      // EXPECT lets the remaining steps run after a wrong answer, so one failure does not hide the
      // later ones.
      EXPECT_EQ(step.call(stage), step.answer) << step.what;
      stage.Keep();
    }
    c.check(stage);
  }
}

TEST(AudioNodes, ThePlayerRecordsEveryCallInOrder) {
  tamrixcore::ScenePtr scene =
      runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("page");
  AudioStretch stretch;
  ASSERT_TRUE(stretch.CreartAudioStretch(scene));
  // Clear drops the module's pointer, so the test needs its own to read the calls afterwards.
  const std::shared_ptr<AudioPlayerComponent> player = stretch.audiocomponent;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(stretch.SetParam("comm:song.mp3", 1.5));
  EXPECT_TRUE(stretch.Start());
  EXPECT_TRUE(stretch.Stop());
  EXPECT_TRUE(stretch.Clear(scene));
  // The create gives the first four calls. Start then hands over the speed and the path before
  // Play, so playing begins with both in place. Stop answers true, and the Clear stops once more,
  // now false, before it sets the driver type.
  const std::vector<std::string> expected = {"SetSceneID(" + scene->GetStaticID() + ")",
                                             "Mode = 3",
                                             "SetDriverType(2)",
                                             "loop = false",
                                             "setSpeed(1.5)",
                                             "path = comm:song.mp3",
                                             "Play()",
                                             "Stop() -> true",
                                             "Stop() -> false",
                                             "SetDriverType(1)"};
  EXPECT_EQ(player->Calls(), expected);
  // The runtime's journal holds the same calls under the node's name, for the desktop host's log.
  const std::vector<std::string>& journal = runtime::Current().Get<tamrixcore::AudioPlayerJournal>().Lines();
  // The equal size also requires that the journal held nothing before this test, and it keeps the
  // loop within both vectors.
  ASSERT_EQ(journal.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(journal[i], "AudioStretch: " + expected[i]);
}

}  // namespace
}  // namespace glimmora::pages::cutter
