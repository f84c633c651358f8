// A package's blueprint whose tick chain waits on a delay and alternates between two branches,
// run from the camera entry's frame loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "blueprint_package.h"
#include "core/global_flags.h"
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

// Builds small blueprint graphs, writes each as a package, loads it through the camera entry and
// steps frames by hand. Trace nodes in the graph write log lines, and the tests compare those
// lines with what each frame should have run. Time comes only from the fixture's `now`, so a test
// adds `step` before each SyncUpdate. The first SyncUpdate after a load starts the blueprint and
// already ticks it once, so the tests collect its traces apart from those of the later frames.
class FlowPackage : public EntryTest {
 protected:
  // Clears the whole log after picking out the trace lines, so each call answers only what was
  // traced since the last one. Other messages are lost too, so look for them before calling this.
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("[trace] ")) out.push_back(line.text);
    log.Clear();
    return out;
  }
  // The camera entry on the set clock with the package loaded (its blueprint compiled, not started).
  CameraEntry& Loaded(const std::string& config) {
    CameraEntry& main = Make();
    // Set before Initialize, which takes its starting time from the clock; otherwise the first
    // frame time would mix real time with `now`.
    main.SetClock([this] { return now; });
    EXPECT_TRUE(main.Initialize());
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    // A failed compile is looked for in the log, apart from the load's own answer.
    EXPECT_FALSE(log.Contains("---blue compile fail---"));
    return main;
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
  // The tick drives the delay, the delay's completion drives the flip-flop, and the flip-flop's
  // two outputs lead to one trace each.
  d.links = {Exec("tick", 1, "delay", 1), Exec("delay", 1, "flip"), Exec("flip", 1, "a"),
             Exec("flip", 2, "b")};
  const std::string config = WriteBlueprintPackage(dir / "package", {FromDescription(d)});
  CameraEntry& main = Loaded(config);
  // Failed expectations inside Loaded do not end the test, so it stops here before running frames
  // on a broken package.
  ASSERT_FALSE(HasFailure());
  main.SyncUpdate();  // the first frame starts the blueprint
  // Drops whatever the start frame traced, so that `seen` covers the numbered frames only.
  Traces();

  std::vector<std::string> seen;
  // Twelve frames hold four countdowns of three frames, enough to see each branch twice. The frame
  // number goes in front of each line so that the timing is compared along with the order.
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

// The uid of pin `argId` of a pin list.
std::int64_t PinUid(const value::TablePtr& pins, std::int64_t argId) {
  // The id must name a pin in the list; the 0 covers only a uid that is not an integer.
  return pins->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

TEST_F(FlowPackage, ATickLoopsOverAVariablesArrayAndSwitchesOnEachElement) {
  scene_testing::BlueprintMaker maker = [](const std::shared_ptr<blueprint::BluePrint>& graph) {
    // The editor makes the variable: an array of strings whose get node gives the variable's own array.
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    std::shared_ptr<blueprint::BlueVariableInfo> sides = graph->_AddVariableEd("StringType");
    sides->SetIsArray(true);
    sides->SetDefault(Value(value::Table::List({Value("left"), Value("up"), Value("right"), Value("left")})));
    // Back to nil before the rest of the graph is built, so that editor mode covers just the
    // making of the variable.
    core::SetFlag(core::kEditorFlag, Value());
    // The get node has no fixed path like the others: its class is asked for with a template and a
    // spec that names the variable.
    value::TablePtr spec = value::Table::Make();
    spec->rawset(blueprint_defined::RefVarName, Value(sides->GetName()));
    blueprint::BlueNodePtr read = graph->AddBluePrintNode(
        graph->GetContext()->ClassOfStoredNode(blueprint::kGetVariableTemplate, *spec), 0, 0);

    GraphDescription d;
    d.nodes.push_back({"tick", "bluecore.bluenodes.event.tick"});
    d.nodes.push_back({"loop", "bluecore.bluenodes.controlflow.for_loop_break"});
    // The two extra entries add execution outputs 2 and 3, renamed below to the strings they
    // match. Output 1 takes every element that matches neither.
    d.nodes.push_back({"switch",
                       "bluecore.bluenodes.controlflow.switch_on_string",
                       {},
                       {"moreExecOutput", "moreExecOutput"}});
    d.nodes.push_back({"left", kTracePath, {{1, Value("left")}}});
    d.nodes.push_back({"right", kTracePath, {{1, Value("right")}}});
    d.nodes.push_back({"other", kTracePath, {{1, Value("other")}}});
    d.nodes.push_back({"done", kTracePath, {{1, Value("done")}}});
    // After the loop the variable's own array takes one more element, which the next frame's loop sees.
    d.nodes.push_back(
        {"insert", "bluecore.bluenodes.array.insert_array_element_by_index", {{2, value::Int(1)}}});
    d.nodes.push_back({"length", "bluecore.bluenodes.array.get_array_length"});
    d.nodes.push_back({"count", kTracePath, {{1, Value("count")}}});
    // The loop's execution output 1 runs once per element and output 2 after the last. Its data
    // output 1 is the element and 2 the index, so "left" and "right" trace positions while "other"
    // traces the element itself.
    d.links = {Exec("tick", 1, "loop"),    Exec("loop", 1, "switch"),      Data("loop", 1, "switch", 1),
               Exec("switch", 2, "left"),  Exec("switch", 3, "right"),     Exec("switch", 1, "other"),
               Data("loop", 2, "left", 2), Data("loop", 2, "right", 2),    Data("loop", 1, "other", 2),
               Exec("loop", 2, "done"),    Data("loop", 2, "done", 2),     Exec("done", 1, "insert"),
               Exec("insert", 1, "count"), Data("insert", 1, "length", 1), Data("length", 1, "count", 2)};
    blueprint::testing::BuiltNodes nodes = blueprint::testing::BuildGraph(*graph, d);
    // A fatal assertion here leaves only this lambda, which is why the test checks HasFailure
    // again after loading.
    ASSERT_TRUE(graph->LinkPinToPin(PinUid(read->outputs, 1), PinUid(nodes.at("loop")->inputs, 1)));
    // The same output pin feeds the loop and the insert, so both work on the variable's one array
    // and the inserts add up from frame to frame.
    ASSERT_TRUE(graph->LinkPinToPin(PinUid(read->outputs, 1), PinUid(nodes.at("insert")->inputs, 1)));
    // With index 1 this puts "down" in front on each tick. The start frame turns left, up, right,
    // left into down, left, up, right, left, so the next frame finds "right" at 4, ends the loop
    // at 5 and counts 6 after its own insert.
    graph->SetInputPinLiteral(PinUid(nodes.at("insert")->inputs, 3), Value("down"));
    auto& cases = dynamic_cast<blueprint::BlueDynamicNode&>(*nodes.at("switch"));
    cases.OwnInfo(blueprint_defined::PIN_EXEC_OUTPUT, 2)->ChangeName("left");
    cases.OwnInfo(blueprint_defined::PIN_EXEC_OUTPUT, 3)->ChangeName("right");
  };
  const std::string config = WriteBlueprintPackage(dir / "package", {maker});
  CameraEntry& main = Loaded(config);
  ASSERT_FALSE(HasFailure());
  main.SyncUpdate();
  Traces();
  now += step;
  main.SyncUpdate();
  // The start frame ran the tick once already: its insert is what this frame's loop sees first.
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("other", "down"), TraceLine("left", "2"),
                                                TraceLine("other", "up"), TraceLine("right", "4"),
                                                TraceLine("left", "5"), TraceLine("done", "5"),
                                                TraceLine("count", "6")}));
  now += step;
  main.SyncUpdate();
  const std::vector<std::string> next = Traces();
  // The array now begins with two "down" entries, so six elements are traced, then "done" and
  // "count".
  ASSERT_EQ(next.size(), 8u);
  EXPECT_EQ(next.back(), TraceLine("count", "7"));
}

TEST_F(FlowPackage, ATickChainComputesAPositionWithTheMathsNodes) {
  const std::string maths = "bluecore.bluenodes.mathfunction.";
  GraphDescription d;
  d.nodes.push_back({"tick", "bluecore.bluenodes.event.tick"});
  // From (0, 0) to (1, 0) over a second, lifted to 3D with z = 2 x the frame time, then moved up by 1.
  d.nodes.push_back(
      {"move",
       maths + "geometry.point2d_linear_move",
       {{1, Value(maths::vector2(0.0f))}, {2, Value(maths::vector2(1.0f, 0.0f))}, {3, value::Num(1.0)}}});
  // Doubles the tick's frame time, 0.0625, to give the 0.125 used as z.
  d.nodes.push_back({"twice", maths + "operation.float.multiply", {{2, value::Num(2.0)}}});
  d.nodes.push_back({"lift", maths + "make.makevector3f_from_vector2f"});
  d.nodes.push_back(
      {"up", maths + "operation.vector.vec3_plus_vec3_exec", {{2, Value(maths::vector3(0, 1, 0))}}});
  d.nodes.push_back({"at", kTracePath, {{1, Value("at")}}});
  // "twice" and "lift" have no execution link; they are reached only through the data links that
  // feed "up".
  d.links = {Exec("tick", 1, "move"),     Exec("move", 1, "up"),      Exec("up", 1, "at"),
             Data("tick", 1, "twice", 1), Data("move", 1, "lift", 1), Data("twice", 1, "lift", 2),
             Data("lift", 1, "up", 1),    Data("up", 1, "at", 2)};
  const std::string config = WriteBlueprintPackage(dir / "package", {FromDescription(d)});
  CameraEntry& main = Loaded(config);
  ASSERT_FALSE(HasFailure());
  main.SyncUpdate();
  const std::vector<std::string> first = Traces();
  ASSERT_EQ(first.size(), 1u) << "the start frame ticks once";
  std::vector<std::string> seen;
  for (int frame = 1; frame <= 3; ++frame) {
    now += step;
    main.SyncUpdate();
    for (const std::string& line : Traces()) seen.push_back(line);
  }
  std::vector<std::string> expected;
  // The move covers one unit a second, so x is the frame number times 0.0625 and the third frame
  // gives (0.1875, 1, 0.125). The start frame adds nothing to x. The steps are exact in binary, so
  // the texts can be compared whole.
  for (int frame = 1; frame <= 3; ++frame)
    expected.push_back(
        TraceLine("at", value::ToText(Value(maths::vector3(static_cast<float>(frame * step), 1.0f,
                                                           static_cast<float>(2 * step))))));
  EXPECT_EQ(first[0].substr(0, 8), "[trace] ");
  EXPECT_EQ(seen, expected) << first[0];
}

}  // namespace
}  // namespace glimmora::camera
