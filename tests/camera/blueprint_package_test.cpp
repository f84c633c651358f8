// Blueprints of a package's scene bundle through the camera entry: loaded by the load chain,
// started and ticked by the frame loop, entered by the host's user and record calls; a blueprint
// that does not compile, or a stored node of no known class, leaves the rest of the package.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_package.h"
#include "entry_fixture.h"
#include "testing/temp_dir.h"
#include "value/text_form.h"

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

constexpr const char* kStart = "bluecore.bluenodes.event.start";
constexpr const char* kTick = "bluecore.bluenodes.event.tick";
constexpr const char* kUserEvent = "bluecore.bluenodes.event.user.user_event";
constexpr const char* kRecordStart = "bluecore.bluenodes.event.record.onrecordstart";
constexpr const char* kRecordStop = "bluecore.bluenodes.event.record.onrecordstop";

// The event node `key` of `path` leads to a trace tagged `key` that logs its output 1 (if any).
void Traced(GraphDescription& d, const std::string& key, const std::string& path, bool hasOutput = true,
            std::map<std::int64_t, Value> literals = {}) {
  // Two nodes and up to two links per call: the key "tick" adds "tick" and "tick!", runs the
  // second after the first and feeds output 1 into the trace's slot 2. Keys must therefore differ
  // within one description, also with "!" added.
  d.nodes.push_back({key, path, std::move(literals)});
  d.nodes.push_back({key + "!", kTracePath, {{1, Value(key)}}});
  d.links.push_back(Exec(key, 1, key + "!"));
  // Without this link the trace logs "nil" as its value, which the record test expects.
  if (hasOutput) d.links.push_back(Data(key, 1, key + "!", 2));
}

class BlueprintPackage : public EntryTest {
 protected:
  // The entry, started, with the package of `blueprints` loaded; the clock steps by `step`.
  CameraEntry& Loaded(const std::vector<scene_testing::BlueprintMaker>& blueprints) {
    const std::string config = WriteBlueprintPackage(dir / "package", blueprints);
    CameraEntry& main = Make();
    main.SetClock([this] { return now; });
    EXPECT_TRUE(main.Initialize());
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    return main;
  }
  void Frame(CameraEntry& main) {
    // Time moves before the update, so the update sees a frame of exactly one step.
    now += step;
    main.SyncUpdate();
  }
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("[trace] ")) out.push_back(line.text);
    // Clears every line, not just the traces, so each call answers what came since the previous
    // one. Checks on other log text, such as compile errors, must run before it.
    log.Clear();
    return out;
  }

  testing::TempDir dir;
  double now = 8.0, step = 0.0625;  // exact in binary: the frame time reads as set
};

TEST_F(BlueprintPackage, TheFirstFrameRunsStartThenTickAndTheHostsCallsEnterTheirNodes) {
  GraphDescription d;
  Traced(d, "start", kStart);
  Traced(d, "tick", kTick);
  Traced(d, "user", kUserEvent, true, {{1, value::Int(2)}});
  Traced(d, "recordstart", kRecordStart, false);
  Traced(d, "recordstop", kRecordStop, false);
  CameraEntry& main = Loaded({FromDescription(d)});
  EXPECT_FALSE(log.Contains("---blue compile fail---"));
  Traces();

  main.CallEntry("UserCall", {value::Int(2), value::Num(4.0)});
  EXPECT_TRUE(Traces().empty()) << "not started yet";
  Frame(main);
  // Start runs before tick. There is no "user" line, so the early call was dropped, not kept until
  // the start. The start event gives 0.03 here although the step is 0.0625, which tick reports.
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("start", "0.03"),
                                                TraceLine("tick", value::ToText(value::Num(step)))}));

  main.CallEntry("UserCall", {value::Int(2), value::Num(4.0)});
  // No node listens for event 1: the user node's literal 2 keeps this call out, so two calls leave
  // one trace.
  main.CallEntry("UserCall", {value::Int(1), value::Num(4.0)});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("user", value::ToText(value::Num(4.0)))}))
      << "in the host's call";
  main.CallEntry("UserCall", {value::Num(2.0)});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("user", "nil")})) << "2.0 names event 2; no extra";

  // Halving the step shows that tick follows the clock rather than a fixed rate; start does not
  // run again.
  step = 0.03125;
  Frame(main);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("tick", value::ToText(value::Num(step)))}));
}

TEST_F(BlueprintPackage, TheRecordCallsOfAFrameFoldIntoOneEvent) {
  GraphDescription d;
  Traced(d, "start", kRecordStart, false);
  Traced(d, "stop", kRecordStop, false);
  CameraEntry& main = Loaded({FromDescription(d)});
  // The first frame starts the blueprint, so that the record calls below are not lost.
  Frame(main);
  struct Case {
    int starts, stops;
    std::vector<std::string> traces;
  };
  // More starts than stops give the start event, otherwise a stop gives the stop event, and no
  // calls give nothing. The last call does not decide: in {2, 1} the stop comes last and the start
  // still wins.
  const Case cases[] = {{1, 1, {TraceLine("stop", "nil")}},
                        {2, 1, {TraceLine("start", "nil")}},
                        {0, 0, {}},
                        {0, 2, {TraceLine("stop", "nil")}}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.starts; ++i) main.CallEntry("OnRecordStart", {});
    for (int i = 0; i < c.stops; ++i) main.CallEntry("OnRecordStop", {});
    // Empties the log after the calls and before the frame, so that what is compared comes from
    // the frame alone.
    Traces();
    Frame(main);
    EXPECT_EQ(Traces(), c.traces) << c.starts << " starts, " << c.stops << " stops";
  }
}

TEST_F(BlueprintPackage, ABlueprintThatDoesNotCompileStopsEveryBlueprintOfTheScene) {
  GraphDescription good;
  Traced(good, "tick", kTick);
  GraphDescription bad;
  bad.nodes = {{"start", kStart}, {"fail", blueprint::testing::kFailPath}};
  bad.links = {Exec("start", 1, "fail")};
  // The good blueprint stands first, so the case also shows that an earlier blueprint does not run
  // when a later one fails.
  CameraEntry& main = Loaded({FromDescription(good), FromDescription(bad)});
  EXPECT_TRUE(log.Contains("[CompileCode] fail to _DoExecDependency _OnBeginPlay"));
  EXPECT_TRUE(log.Contains("---blue compile fail---"));
  Frame(main);
  Frame(main);
  EXPECT_TRUE(Traces().empty());
}

TEST_F(BlueprintPackage, AStoredNodeOfNoKnownClassIsLoggedAndTheRestLoads) {
  constexpr const char* kNowhere = "bluecore.bluenodes.nowhere.none";
  GraphDescription d;
  Traced(d, "tick", kTick);
  d.nodes.push_back({"lost", kTracePath, {{1, Value("lost")}}});
  d.nodes.push_back({"record", kRecordStart});
  d.links.push_back(Exec("record", 1, "lost"));  // a link to the lost node goes with it
  // The path is changed after the graph is built and before it is stored: building needs a class
  // it can find, while the load should meet one it cannot.
  CameraEntry& main = Loaded({FromDescription(
      d, [&](blueprint::testing::BuiltNodes& nodes) { nodes.at("lost")->luaPath = Value(kNowhere); })});
  bool named = false;
  // Level and path must meet in the same line. The search runs before Traces, which clears the
  // log.
  for (const auto& line : log.Lines())
    named =
        named || (line.level == corelib::LogLevel::Error && line.text.find(kNowhere) != std::string::npos);
  EXPECT_TRUE(named) << "the error names the path";
  Traces();
  Frame(main);
  // This event would reach "lost" had its link survived; the expected lines hold just the two
  // ticks, one for each frame.
  main.CallEntry("OnRecordStart", {});
  Frame(main);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("tick", value::ToText(value::Num(step))),
                                                TraceLine("tick", value::ToText(value::Num(step)))}));
}

}  // namespace
}  // namespace glimmora::camera

namespace glimmora::camera {
namespace {

// The touch press node is still the runtime's stand-in; its folder's class takes its place here.
TEST_F(BlueprintPackage, AHostTouchEntersTheTouchNodeAfterTheStart) {
  GraphDescription d;
  d.nodes = {{"touch", "bluecore.event.on_touch"}, {"seen", kTracePath, {{1, Value("touch")}}}};
  d.links = {Exec("touch", 1, "seen")};
  CameraEntry& main = Loaded({FromDescription(d)});
  scene_testing::Touch(main, tamrixcore::TouchInfo::TT_PRESS, 1, {0.5f, 0.5f});
  EXPECT_TRUE(Traces().empty()) << "not started yet";
  Frame(main);
  scene_testing::Touch(main, tamrixcore::TouchInfo::TT_PRESS, 1, {0.5f, 0.5f});
  scene_testing::Touch(main, tamrixcore::TouchInfo::TT_RELEASE, 1, {0.5f, 0.5f});
  // The log is not emptied after the frame, so one line for three touches shows that the early
  // press was not delivered late and that the release does not enter the node.
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("touch", "nil")})) << "the press only, in the call";
}

}  // namespace
}  // namespace glimmora::camera
