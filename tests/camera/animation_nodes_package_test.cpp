// The animation nodes in a package through the camera entry: the end of the host's animation replays
// it ("_OnAnimationEnd" -> "AniReplay"), and a host call resets the host's content ("UserEvent" ->
// "Reset All Content New").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_package.h"
#include "entry_fixture.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using blueprint::testing::kTracePath;
using value::Value;

// The animation component of the loaded host ("marker").
std::shared_ptr<tamrixcore::AnimationComponent> HostAnimation() {
  // The first scene with a "marker" decides: its component is answered even if null, and later
  // scenes are not searched. Null also comes back when no scene has the node, so callers check
  // before use.
  for (const tamrixcore::ScenePtr& scene :
       runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
    if (tamrixcore::NodePtr marker = scene->GetRootNode()->GetNodeByName("marker"))
      return marker->GetComponentAs<tamrixcore::AnimationComponent>(tamrixcore::CT_ANIMATION);
  return nullptr;
}

// Runs a graph and its host's animation on a clock the test moves by hand. Loaded must come before
// Frames, since it creates the entry, gives it the clock and finds the component.
class AnimationNodesPackage : public entry_testing::EntryTest {
 protected:
  // The package of the graph on the host, which carries an animation component; the clip is given
  // after the load (clips added by hand are not stored).
  CameraEntry& Loaded(const GraphDescription& d) {
    // The maker holds its own copy of the description. The component has to be created here, while
    // the graph's scene is being made, so that it is written into the package with the host.
    auto withAnimation = [d](const std::shared_ptr<blueprint::BluePrint>& graph) {
      scene_testing::FromDescription(d)(graph);
      auto host = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
      ASSERT_TRUE(host);
      host->CreateComponent(tamrixcore::CT_ANIMATION);
    };
    const std::string config = scene_testing::WriteBlueprintPackage(dir / "package", {withAnimation});
    CameraEntry& main = Make();
    // The clock reads the field at each call, so Frames moves time by changing it.
    main.SetClock([this] { return now; });
    // EXPECT, as an ASSERT does not compile in a function that returns a value; the tests
    // therefore assert the component themselves.
    EXPECT_TRUE(main.Initialize());
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    animation = HostAnimation();
    EXPECT_TRUE(animation);
    if (animation) animation->AddAnimation("clip", 4, 16.0);  // four frames of one step each
    return main;
  }
  void Frames(CameraEntry& main, int count) {
    for (int i = 0; i < count; ++i) {
      // Exact in binary, so the sums do not drift: 8.0 becomes 8.0625, then 8.125. Four steps make
      // 0.25 seconds, the length of 4 frames at 16 a second.
      now += 0.0625;
      main.SyncUpdate();
    }
  }
  std::size_t TraceCount(const std::string& tag) { return log.Count("[trace] " + tag); }

  testing::TempDir dir;
  double now = 8.0;
  std::shared_ptr<tamrixcore::AnimationComponent> animation;
};

TEST_F(AnimationNodesPackage, TheEndOfTheHostsAnimationReplaysIt) {
  GraphDescription d;
  d.nodes = {{"end", "bluecore.bluenodes.event.animationcomponent.onaniend"},
             {"replay", "bluecore.bluenodes.tamrixengine.componet.animation.replay"},
             {"replayed", kTracePath, {{1, Value("replayed")}}}};
  d.links = {Exec("end", 1, "replay"), Exec("replay", 1, "replayed")};
  CameraEntry& main = Loaded(d);
  ASSERT_TRUE(animation);
  // One frame first, so that the graph has been started before the animation can end.
  Frames(main, 1);
  animation->Play();
  // Stops at the first replay. The limit of 12 frames is three times the clip's length, so a
  // replay that does not come fails the check below instead of hanging the test.
  for (int frame = 0; frame < 12 && TraceCount("replayed") == 0; ++frame) Frames(main, 1);
  EXPECT_EQ(TraceCount("replayed"), 1u);
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  const std::vector<std::string>& calls = animation->RecentCalls();
  ASSERT_GE(calls.size(), 2u);
  // Just the last two calls are compared, since the list also holds the test's own Play.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"Reset", "Play"}));
  // It plays to its end again, and is replayed again.
  for (int frame = 0; frame < 12 && TraceCount("replayed") == 1; ++frame) Frames(main, 1);
  EXPECT_EQ(TraceCount("replayed"), 2u);
}

TEST_F(AnimationNodesPackage, AHostCallResetsTheHostsContent) {
  GraphDescription d;
  // The literal 2 is the event the node listens for; it matches the first argument of UserCall
  // below.
  d.nodes = {{"user", "bluecore.bluenodes.event.user.user_event", {{1, value::Int(2)}}},
             {"reset", "bluecore.bluenodes.load.reset_all_content_new"},
             {"done", kTracePath, {{1, Value("reset")}}}};
  d.links = {Exec("user", 1, "reset"), Exec("reset", 1, "done")};
  CameraEntry& main = Loaded(d);
  ASSERT_TRUE(animation);
  animation->Play();
  Frames(main, 2);
  // Makes sure the reset has something to undo: without progress the frame would be 0 before and
  // after.
  ASSERT_GT(animation->GetCurrentFrameID(), 0);
  main.CallEntry("UserCall", {value::Int(2), value::Num(0.0)});
  // Checked with no frame in between: the graph runs inside the host's call.
  EXPECT_EQ(TraceCount("reset"), 1u);
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_STOP);
  EXPECT_EQ(animation->GetCurrentFrameID(), 0);
  Frames(main, 2);
  EXPECT_EQ(animation->GetCurrentFrameID(), 0) << "stopped";
}

// A package whose host stores an animation component naming its key-frame file: the file is read at
// the load (one clip, named by its path), and the graph plays it, hears its frame 2 and its end.
TEST_F(AnimationNodesPackage, AStoredKeyFrameFileIsPlayedTriggeredAndEnded) {
  const std::string folder = dir / "package";
  // The key-frame file must be on disk before the load, which reads it; the folder is made by hand
  // because the package writer has not run yet.
  std::filesystem::create_directories(folder);
  meshfile::KeyFrames frames;
  frames.name = "walk";
  frames.frameRate = 16.0f;
  frames.frameCount = 4;
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(folder + "/walk.key", meshfile::EncodeKeyFrames(frames), error))
      << error;
  GraphDescription d;
  d.nodes = {{"start", "bluecore.bluenodes.event.start"},
             {"play", "bluecore.bluenodes.tamrixengine.componet.animation.play"},
             {"trigger", "bluecore.bluenodes.event.animationcomponent.onanitrigger", {{3, value::Int(2)}}},
             {"frame", kTracePath, {{1, Value("frame 2")}}},
             {"end", "bluecore.bluenodes.event.animationcomponent.onaniend"},
             {"ended", kTracePath, {{1, Value("ended")}}}};
  // Three separate chains: nothing leads from the end back to the play, so the clip ends once and
  // stays done.
  d.links = {Exec("start", 1, "play"), Exec("trigger", 1, "frame"), Exec("end", 1, "ended")};
  auto withAnimation = [d](const std::shared_ptr<blueprint::BluePrint>& graph) {
    scene_testing::FromDescription(d)(graph);
    auto host = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(host);
    auto component = std::static_pointer_cast<tamrixcore::AnimationComponent>(
        host->CreateComponent(tamrixcore::CT_ANIMATION));
    ASSERT_TRUE(
        component->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(1, 1, "ress:walk.key")));
  };
  const std::string config = scene_testing::WriteBlueprintPackage(folder, {withAnimation});
  CameraEntry& main = Make();
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_FALSE(log.Contains("---blue compile fail---"));
  animation = HostAnimation();
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->GetAnimationFiles(), (std::vector<std::string>{"ress:walk.key"}));
  EXPECT_EQ(animation->GetAnimationNames(), (std::vector<std::string>{"ress:walk.key"}));
  EXPECT_EQ(animation->GetCurrentAnimationName(), "ress:walk.key");
  // Eight steps are twice the four-frame clip, leaving room for a second trigger or end to show up
  // if either were repeated.
  Frames(main, 8);
  EXPECT_EQ(TraceCount("frame 2"), 1u) << "the trigger of frame 2, once";
  EXPECT_EQ(TraceCount("ended"), 1u) << "the end, once";
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_DONE);
}

}  // namespace
}  // namespace glimmora::camera
