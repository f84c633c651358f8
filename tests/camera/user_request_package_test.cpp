// A package's blueprint that asks the host for the user's name or to be unloaded, run from the camera
// entry: the request reaches the host bridge, the host's answer comes back through PushResponse; and
// one whose tick steps an image selector.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blueprint_package.h"
#include "entry_fixture.h"
#include "platform/editor/editor_services.h"
#include "scenefx/scene_loader.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Data;
using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using blueprint::testing::kTracePath;
using blueprint::testing::TraceLine;
using entry_testing::EntryTest;
using scene_testing::FromDescription;
using scene_testing::WriteBlueprintPackage;
using value::Value;
namespace rq = blueprint_defined::RequestType;

// Fixture for one blueprint package run through a whole camera entry. A test loads it, steps
// frames by hand, then reads what reached the recording host bridge and what the trace nodes wrote
// to the log.
class UserRequestPackage : public EntryTest {
 protected:
  // Reading also takes the lines out, so a check sees just what was traced since the previous
  // call.
  std::vector<std::string> Traces() { return blueprint::testing::TakeTraceLines(log); }
  // The start chain enters a node of the user folder; its "ready" output traces its output 1.
  CameraEntry& Loaded(const char* file, bool traceOutput, HostSettings settings = {}) {
    // The graph is start -> ask -> ready, and only the file name of the middle node varies. A
    // trace from "ready" therefore proves that the node under test fired its exec output 1.
    GraphDescription d;
    d.nodes.push_back({"start", "bluecore.bluenodes.event.start"});
    d.nodes.push_back({"ask", std::string("bluecore.bluenodes.user.") + file});
    d.nodes.push_back({"ready", kTracePath, {{1, Value("ready")}}});
    d.links = {Exec("start", 1, "ask"), Exec("ask", 1, "ready")};
    // Without this link input 2 of the trace node has no value, and its line reads "nil" instead
    // of the node's output.
    if (traceOutput) d.links.push_back(Data("ask", 1, "ready", 2));
    const std::string config = WriteBlueprintPackage(dir / "package", {FromDescription(d)});
    CameraEntry& main = Make(settings);
    // The entry reads the fixture's own time, so the speed of the machine plays no part. Frame
    // adds 0.016 before it updates: the first update sees 3.016, the second 3.032.
    main.SetClock([this] { return now; });
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this helper has
    // to return a reference.
    EXPECT_TRUE(main.Initialize());
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    return main;
  }
  void Frame(CameraEntry& main) {
    now += 0.016;
    main.SyncUpdate();
  }
  testing::TempDir dir;
  double now = 3.0;
};

TEST_F(UserRequestPackage, TheHostsAnswerThroughPushResponseGoesOnAlongReady) {
  CameraEntry& main = Loaded("get_user_name", true);
  Frame(main);  // starts the blueprint: the request goes out
  ASSERT_EQ(bridge->ai.requests.size(), 1u);
  // A copy, since the id is needed again after more frames, when the bridge's list may have grown
  // and moved its elements.
  const host::HostRequest request = bridge->ai.requests[0];
  EXPECT_EQ(request.requestType, rq::NICK_NAME);
  EXPECT_EQ(request.json, "{}");
  for (int frame = 0; frame < 3; ++frame) Frame(main);
  EXPECT_TRUE(Traces().empty()) << "waiting for the host";
  // The answer carries the type and id of the request it belongs to. The trace is checked with no
  // frame in between, so the graph must go on inside PushResponse itself, with the name from the
  // JSON on output 1.
  main.PushResponse(rq::NICK_NAME, request.id, "{\"name\":\"Ada\"}");
  EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("ready", "Ada")});
  // Same type and id a second time: the first answer has used up the request, so this one must not
  // fire "ready" again.
  main.PushResponse(rq::NICK_NAME, request.id, "{\"name\":\"again\"}");
  EXPECT_TRUE(Traces().empty()) << "the transaction is over";
}

TEST_F(UserRequestPackage, TriggerUnloadReleasesThePackageSceneWithoutAnAnswer) {
  CameraEntry& main = Loaded("trigger_unload", false);
  auto& loader = main.Runtime().Get<scenefx::SceneLoader>();
  // Checked before the frame, so that the false further down shows a release and not a scene that
  // was absent all along.
  ASSERT_TRUE(loader.loadSticker());
  Frame(main);  // the start chain sends the request; the centre's update of that frame ends it
  ASSERT_EQ(bridge->ai.requests.size(), 1u);
  EXPECT_EQ(bridge->ai.requests[0].requestType, rq::UN_LOAD);
  EXPECT_EQ(bridge->ai.requests[0].json, "");
  EXPECT_FALSE(loader.loadSticker()) << "the sticker scene is released at the frame's centre update";
  EXPECT_TRUE(Traces().empty()) << "nothing fires on that path";
  // One more frame with the scene gone: the entry must be able to update after an unload that came
  // from within its own frame.
  Frame(main);
}

TEST_F(UserRequestPackage, PublishImageByDefaultHandsTheHostTheCameraFrame) {
  // The platform decides the path: with Android the image goes to the host, while the test below
  // keeps the default settings and gets a dialog.
  CameraEntry& main = Loaded("publish_image", false, {.platform = Platform::Android});
  Frame(main);
  ASSERT_EQ(bridge->ai.published.size(), 1u);
  const auto& published = bridge->ai.published[0];
  EXPECT_GT(published.width, 0);
  EXPECT_GT(published.height, 0);
  EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("ready", "nil")}) << "its exec output goes on";
}

TEST_F(UserRequestPackage, OnWindowsPublishImageOpensTheEditorsDialogInstead) {
  CameraEntry& main = Loaded("publish_image", false);
  Frame(main);
  EXPECT_TRUE(bridge->ai.published.empty());
  const auto& dialogs = main.Runtime().Get<editor::EditorServices>().dialogs;
  ASSERT_EQ(dialogs.size(), 1u);
  // The id part is not known beforehand, so the test counts separators: two underscores make three
  // parts.
  EXPECT_EQ(std::count(dialogs[0].filter.begin(), dialogs[0].filter.end(), '_'), 2) << "width_height_id";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "PublishImage, blocked"));
}

TEST_F(UserRequestPackage, ATickStepsAnImageSelectorAndReadsItsNumber) {
  // The selector gets a table with keys 1 to 3, holding img1.png to img3.png.
  auto images = value::Table::Make();
  for (std::int64_t k = 1; k <= 3; ++k) images->rawset(k, Value("img" + std::to_string(k) + ".png"));
  GraphDescription d;
  d.nodes.push_back({"tick", "bluecore.bluenodes.event.tick"});
  d.nodes.push_back(
      {"pick",
       "bluecore.bluenodes.utility.image_selector",
       {{1, Value(images)}, {2, value::Bool(false)}, {3, value::Bool(true)}, {4, value::Int(3)}}});
  d.nodes.push_back({"seen", kTracePath, {{1, Value("idx")}}});
  // Output 3 of the selector is its current number; it goes to input 2 of the trace, which prints
  // it after "idx".
  d.links = {Exec("tick", 1, "pick"), Exec("pick", 1, "seen"), Data("pick", 3, "seen", 2)};
  const std::string config = WriteBlueprintPackage(dir / "package", {FromDescription(d)});
  CameraEntry& main = Make();
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  // Throws away anything traced during the load, so that "seen" holds the lines of the four frames
  // alone.
  Traces();
  std::vector<std::string> seen;
  for (int frame = 0; frame < 4; ++frame) {  // the first frame starts the blueprint and ticks it
    Frame(main);
    for (const std::string& line : Traces()) seen.push_back(line);
  }
  // Four ticks over three images: the first gives 3, the value set on input 4, then the number
  // wraps to 1 and climbs through 2 back to 3. A step taken before the first output would have
  // begun with 1.
  EXPECT_EQ(seen, (std::vector<std::string>{TraceLine("idx", "3"), TraceLine("idx", "1"),
                                            TraceLine("idx", "2"), TraceLine("idx", "3")}));
}

}  // namespace
}  // namespace glimmora::camera
