// A package's blueprint whose tick chain waits on a delay and alternates between two branches,
// run from the camera entry's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_package.h"
#include "entry_fixture.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using blueprint::testing::kTracePath;
using blueprint::testing::TraceLine;
using entry_testing::EntryTest;
using scene_testing::FromDescription;
using scene_testing::WriteBlueprintPackage;
using value::Value;

class FlowPackage : public EntryTest {
 protected:
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("[trace] ")) out.push_back(line.text);
    log.Clear();
    return out;
  }
  testing::TempDir dir;
  double now = 8.0;
  const double step = 0.0625;  // exact in binary: the countdown reads as set
};

TEST_F(FlowPackage, ATickChainThroughADelayAndAFlipFlopAlternatesItsBranchesOnTime) {
  GraphDescription d;
  d.nodes.push_back({"tick", "bluecore.bluenodes.event.tick"});
  // Two frames of countdown, the third completes.
  d.nodes.push_back({"delay", "bluecore.bluenodes.controlflow.delay", {{1, value::Num(0.125)}}});
  d.nodes.push_back({"flip", "bluecore.bluenodes.controlflow.flip_flop"});
  d.nodes.push_back({"a", kTracePath, {{1, Value("A")}}});
  d.nodes.push_back({"b", kTracePath, {{1, Value("B")}}});
  d.links = {Exec("tick", 1, "delay", 1), Exec("delay", 1, "flip"), Exec("flip", 1, "a"),
             Exec("flip", 2, "b")};
  const std::string config = WriteBlueprintPackage(dir / "package", {FromDescription(d)});
  CameraEntry& main = Make();
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_FALSE(log.Contains("---blue compile fail---"));
  main.SyncUpdate();  // the first frame starts the blueprint
  Traces();

  std::vector<std::string> seen;
  for (int frame = 1; frame <= 12; ++frame) {
    now += step;
    main.SyncUpdate();
    for (const std::string& line : Traces()) seen.push_back(std::to_string(frame) + " " + line);
  }
  // Each countdown starts on the tick after the last completed: two polls count down, the third
  // completes it, and the flip-flop alternates.
  EXPECT_EQ(seen, (std::vector<std::string>{"3 " + TraceLine("A", "nil"), "6 " + TraceLine("B", "nil"),
                                            "9 " + TraceLine("A", "nil"), "12 " + TraceLine("B", "nil")}));
}

}  // namespace
}  // namespace glimmora::camera
