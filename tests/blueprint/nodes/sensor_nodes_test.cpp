// The nodes that react to the screen: touches of one pointer, rotate and scale gestures, screen
// rotation, and the sensor clients they hold while their blueprint runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_events/event_dispatcher.h"
#include "engine/layer/tamrixengine.h"
#include "maths/maths.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
namespace Event = blueprint_defined::Event;
using Sensors = tamrixcore::SensorsTrackingComponent;

// These tests drive event nodes by pushing records into the event dispatcher and then reading
// trace lines, node outputs and logged errors. Place wires each exec output it is given to a trace
// node, Started builds the graph and takes the blueprint through Awake, CompileCode, Run and
// Start, and Push hands over one event. Traces takes the lines logged so far, so a check sees
// those added since the last call. The last two tests look at the client counts in the action
// system, kept per sensor and component.
constexpr const char* kPress = "bluecore.bluenodes.event.sensors.press";
constexpr const char* kMove = "bluecore.bluenodes.event.sensors.move";
constexpr const char* kRelease = "bluecore.bluenodes.event.sensors.release";
constexpr const char* kRotate = "bluecore.bluenodes.event.sensors.rotation";
constexpr const char* kScale = "bluecore.bluenodes.event.sensors.scale";
constexpr const char* kScreen = "bluecore.bluenodes.event.sensors.screen_rotation";

// A touch node compares "index" with its pointer id and gives "point" as output 1.
Value TouchRecord(std::int64_t pointer, float x, float y) {
  value::TablePtr record = value::Table::Make();
  record->rawset("index", value::Int(pointer));
  record->rawset("point", Value(maths::vector2(x, y)));
  return Value(record);
}

// The phase is a Value, not an integer, so that a test can leave it absent. The argument order is
// also the output order of a gesture node: z, x, y on outputs 1, 2 and 3.
Value GestureRecord(Value phase, double z, double x, double y) {
  value::TablePtr record = value::Table::Make();
  record->rawset("value", std::move(phase));
  record->rawset("z", value::Num(z));
  record->rawset("x", value::Num(x));
  record->rawset("y", value::Num(y));
  return Value(record);
}

// Holds one scene, one host node and one blueprint per test. A test may put another blueprint in
// bp, but must first stop the old one, because TearDown stops just the one bp holds at the end,
// and must set "Node" again on the new one.
class SensorEventNodes : public testing::BlueprintTest {
 protected:
  void SetUp() override {
    engine::tamrixengine(runtime::Current());
    scene = Engine().GetSceneManager().CreateScene("sensors");
    host = scene->CreateNode(tamrixcore::CT_NODE);
    host->SetName("host");
    // A raw pointer that owns nothing. It is the key under which the sensor client counts are
    // asked for.
    component = host->CreateComponent(tamrixcore::CT_BLUEPRINT).get();
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    testing::RegisterTraceNode(*rt);
  }
  void TearDown() override {
    // A test can end with its blueprint already stopped, so the flag is checked first. The stop
    // comes before the scene is deleted because the blueprint still refers to the host through
    // "Node".
    if (bp->isrunning) bp->Stop();
    Engine().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }
  tamrixcore::Engine& Engine() { return rt->Get<tamrixcore::Engine>(); }
  tamrixcore::IActionSystem& Actions() { return Engine().GetActionSystem(); }

  // The event node `key` of `path`, each exec output k wired to a trace tagged key + "." + name of
  // output k that logs the node's output 1.
  void Place(GraphDescription& d, const std::string& key, const std::string& path,
             const std::vector<std::string>& execNames, std::map<std::int64_t, Value> literals = {}) {
    d.nodes.push_back({key, path, std::move(literals)});
    // Exec outputs count from 1 while k counts from 0. With key "g" and the names begin, keep and
    // stop, output 1 goes to "g.begin", output 2 to "g.keep" and output 3 to "g.stop".
    for (std::size_t k = 0; k < execNames.size(); ++k) {
      const std::string trace = key + "." + execNames[k];
      // Input 1 of a trace node is its tag. Input 2, linked below, is the value it logs.
      d.nodes.push_back({trace, kTracePath, {{1, Value(trace)}}});
      d.links.push_back(Exec(key, static_cast<std::int64_t>(k) + 1, trace));
      d.links.push_back(Data(key, 1, trace, 2));
    }
  }
  testing::BuiltNodes Started(const GraphDescription& d) {
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    bp->Awake();
    // EXPECT is used because a gtest ASSERT returns without a value and so can't stand in a
    // function that returns one.
    EXPECT_TRUE(bp->CompileCode());
    bp->Run();
    bp->Start();
    // Drops whatever start-up traced, so that a test sees just the lines its own events cause.
    Traces();
    return nodes;
  }
  void Push(std::string_view source, std::string_view type, const Value& params) {
    rt->Get<blueprint_events::EventDispatcher>().PushEvent({Value(source), Value(type), params});
  }
  std::vector<std::string> Traces() { return testing::TakeTraceLines(log); }
  // Outputs count from 1 and count is included. Comparing texts lets one vector hold numbers and
  // absent values alike.
  static std::vector<std::string> Outputs(const BlueNodePtr& node, std::int64_t count) {
    std::vector<std::string> out;
    for (std::int64_t i = 1; i <= count; ++i) out.push_back(value::ToText(node->GetOutputByIndex(i)));
    return out;
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr host;
  const tamrixcore::IComponent* component = nullptr;
  std::shared_ptr<BluePrint> bp;
};

TEST_F(SensorEventNodes, ATouchNodeRunsForItsOwnPointerOnlyAndOtherwiseEmptiesCoord) {
  GraphDescription d;
  Place(d, "press", kPress, {"exec"});
  testing::BuiltNodes nodes = Started(d);
  // The text of the point pushed for pointer 0 below, which the trace has to show.
  const std::string zero = value::ToText(Value(maths::vector2(0.25f, -0.5f)));

  // The node has no literal for its pointer pin, so it listens to pointer 0. Pointer 1 doesn't
  // match: no exec output runs and output 1 is absent.
  Push(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS, TouchRecord(1, 0.1f, 0.1f));
  EXPECT_TRUE(Traces().empty()) << "pointer 1 on a pointer-0 node";
  EXPECT_TRUE(nodes.at("press")->GetOutputByIndex(1).isAbsent());

  // Two fingers in one callback arrive in point order: the node runs for pointer 0, then pointer 1
  // empties "coord".
  Push(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS, TouchRecord(0, 0.25f, -0.5f));
  Push(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS, TouchRecord(1, 0.9f, 0.9f));
  // The trace logged the point while the node ran for pointer 0, so the line still shows it
  // although the next event has emptied the output.
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("press.exec", zero)}));
  EXPECT_TRUE(nodes.at("press")->GetOutputByIndex(1).isAbsent());
}

TEST_F(SensorEventNodes, EachTouchNodeRegistersOnItsOwnTouchType) {
  GraphDescription d;
  // Literal 1 is the pointer id. All three nodes listen to pointer 2, so the event type alone
  // decides which one runs.
  Place(d, "press", kPress, {"exec"}, {{1, value::Int(2)}});
  Place(d, "move", kMove, {"exec"}, {{1, value::Int(2)}});
  Place(d, "release", kRelease, {"exec"}, {{1, value::Int(2)}});
  Started(d);
  const std::string point = value::ToText(Value(maths::vector2(1.0f, 0.0f)));
  struct Case {
    std::string_view type;
    std::string trace;
  };
  const Case cases[] = {{Event::TouchGlobalEvent::TOUCH_MOVE, "move.exec"},
                        {Event::TouchGlobalEvent::TOUCH_RELEASE, "release.exec"},
                        {Event::TouchGlobalEvent::TOUCH_PRESS, "press.exec"}};
  for (const Case& c : cases) {
    Push(Event::TouchGlobalPath, c.type, TouchRecord(2, 1.0f, 0.0f));
    // Comparing the whole vector also proves that the other two nodes stayed quiet.
    EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine(c.trace, point)})) << c.type;
  }
}

TEST_F(SensorEventNodes, ThePointerIdIsReadAtRunOnly) {
  // "PointerId" comes from a node answering 1 at its first pull, 2 at its second, ...
  GraphDescription d;
  Place(d, "press", kPress, {"exec"});
  d.nodes.push_back({"count", testing::kCountPath});
  d.links.push_back(Data("count", 1, "press", 1));
  testing::BuiltNodes nodes = Started(d);
  // The id is pulled once and stays 1, so pointer 2 is ignored and both events of pointer 1 run,
  // giving two traces. A pull at each event would give 1, 2 and 3 against the pointers 2, 1 and 1,
  // and nothing would match.
  for (std::int64_t pointer : {2, 1, 1})
    Push(Event::TouchGlobalPath, Event::TouchGlobalEvent::TOUCH_PRESS, TouchRecord(pointer, 0.0f, 0.0f));
  EXPECT_EQ(Traces().size(), 2u);
  EXPECT_EQ(nodes.at("count")->rawget("pulls"), value::Int(1));
}

TEST_F(SensorEventNodes, GesturesRunBeginKeepPerRecordAndStop) {
  struct Case {
    const char* path;
    std::string_view source;
    std::string unknown;
  };
  const Case cases[] = {{kRotate, Event::GestureRotatePath, "[RotateGesture] unknown event 7"},
                        {kScale, Event::GestureScalePath, "[ScaleGesture] unknown event 7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The second case replaces a blueprint that is still running. Without this stop nothing would
    // stop it later, since bp is about to lose it.
    if (bp->isrunning) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    GraphDescription d;
    Place(d, "g", c.path, {"begin", "keep", "stop"});
    testing::BuiltNodes nodes = Started(d);
    const BlueNodePtr& node = nodes.at("g");
    namespace G = Event::GestureGlobalEvent;
    const std::string zero = value::ToText(value::Num(0.0));

    // The record carries 9, 8 and 7, yet all three outputs must be zero: the begin phase doesn't
    // take the numbers from the record.
    Push(c.source, G::GESTURE_BEGIN, GestureRecord(value::Int(Sensors::VALUE_GESTURE_BEGIN), 9, 8, 7));
    EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("g.begin", zero)}));
    EXPECT_EQ(Outputs(node, 3), (std::vector<std::string>(3, zero)));
    // Two different values show that each record replaces the last one. After 12.5 and -3.0 the
    // output is -3.0, not the sum 9.5.
    for (double z : {12.5, -3.0}) {
      Push(c.source, G::GESTURE_KEEP, GestureRecord(value::Int(Sensors::VALUE_GESTURE_KEEP), z, 0.25, 0.75));
      EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("g.keep", value::ToText(value::Num(z)))}));
      EXPECT_EQ(Outputs(node, 3),
                (std::vector<std::string>{value::ToText(value::Num(z)), value::ToText(value::Num(0.25)),
                                          value::ToText(value::Num(0.75))}));
    }
    Push(c.source, G::GESTURE_END, GestureRecord(value::Int(Sensors::VALUE_GESTURE_END), 9, 8, 7));
    EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("g.stop", zero)}));
    EXPECT_EQ(Outputs(node, 3), (std::vector<std::string>(3, zero)));

    // Another phase is logged and runs nothing; a record without a phase runs nothing silently.
    log.Clear();
    // The event type is still GESTURE_KEEP, so the node must choose its output by the phase in the
    // record and not by the type.
    Push(c.source, G::GESTURE_KEEP, GestureRecord(value::Int(7), 1, 1, 1));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.unknown));
    Push(c.source, G::GESTURE_KEEP, GestureRecord(Value(), 1, 1, 1));
    // The count still being one shows that the record without a phase added no second message.
    EXPECT_EQ(log.Count(c.unknown), 1u);
    EXPECT_TRUE(Traces().empty());
    // After such records the output is absent, unlike the zero left by begin and stop.
    EXPECT_TRUE(node->GetOutputByIndex(1).isAbsent());
  }
}

TEST_F(SensorEventNodes, ScreenRotationRunsOnChangesOnlyAndRemembersThroughStopResetAndRun) {
  GraphDescription d;
  Place(d, "screen", kScreen, {"0", "90", "180", "270"});
  testing::BuiltNodes nodes = Started(d);
  // One push and what must follow it: the trace lines, the rotation the node then remembers, and
  // the number of the exec output that ran, with 0 for none.
  struct Step {
    Value pushed;
    std::vector<std::string> traces;
    std::string remembered;
    std::int64_t exec;
  };
  auto runs = [](const std::string& output, const std::string& rotation) {
    return std::vector<std::string>{TraceLine("screen." + output, rotation)};
  };
  // The first 90 runs nothing, as the node starts out remembering 90. A 45 is logged as an error
  // and remembered as 90 without a run, so the 90 after it is no change either. An absent value
  // leaves the remembered 180 alone.
  const Step steps[] = {
      {value::Int(90), {}, "90", 0}, {value::Int(0), runs("0", "0"), "0", 1},
      {value::Int(0), {}, "0", 0},   {value::Int(45), {}, "90", 0},
      {value::Int(90), {}, "90", 0}, {value::Int(180), runs("180", "180"), "180", 3},
      {Value(), {}, "180", 0},       {value::Int(270), runs("270", "270"), "270", 4},
  };
  auto check = [&](const Step& s) {
    SCOPED_TRACE(value::ToText(s.pushed));
    // Cleared for each step, so that messages of an earlier push can't satisfy the checks below.
    log.Clear();
    Push(Event::ScreenRotationChangePath, Event::ScreenRotationEvent::SCREEN_ROTATION_CHANGE, s.pushed);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "output = " + value::ToText(s.pushed)));
    // The node logs its state on each push, changed or not. For the step that pushes 180 the text
    // is "self.rotation = 180,3".
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                             "self.rotation = " + s.remembered + "," + std::to_string(s.exec)));
    EXPECT_EQ(log.Count("error direction 45"), s.pushed == value::Int(45) ? 1u : 0u);
    EXPECT_EQ(value::ToText(nodes.at("screen")->GetOutputByIndex(1)), s.remembered);
    EXPECT_EQ(Traces(), s.traces);
  };
  for (const Step& s : steps) check(s);

  // The graph isn't built again, so nodes still refers to the same node objects after the restart.
  bp->Stop();
  bp->Reset();
  bp->Awake();  // as a reload does: the start step runs again
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  bp->Start();
  // The steps above ended on 270. If the restart had put the memory back to 90, this push would
  // count as a change and run output 4.
  check({value::Int(270), {}, "270", 0});
  check({value::Int(90), runs("90", "90"), "90", 2});
}

TEST_F(SensorEventNodes, EveryNodeHoldsASensorClientFromRunToEachStop) {
  GraphDescription d;
  // Started isn't used here, because the clients must be there after Run alone, before any Start.
  d.nodes = {{"press", kPress},   {"move", kMove},   {"release", kRelease},
             {"rotate", kRotate}, {"scale", kScale}, {"screen", kScreen}};
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  struct Case {
    int sensor;
    int clients;
    int frequency;
  };
  // The three touch nodes each add a client for the same component, hence 3. The accelerometer
  // client belongs to the screen node and is the one with a frequency other than 0.
  const Case cases[] = {{Sensors::ORVEL_SENSOR_TOUCH, 3, 0},
                        {Sensors::ORVEL_SENSOR_GESTURE_ROTATE, 1, 0},
                        {Sensors::ORVEL_SENSOR_GESTURE_SCALE, 1, 0},
                        {Sensors::ORVEL_SENSOR_ACCELEROMETER, 1, Sensors::ORVEL_FREQ_UI}};
  // The second round shows that Stop gave back every client: a leftover would make the touch count
  // exceed 3 after the next Run.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    bp->Run();
    for (const Case& c : cases) {
      EXPECT_EQ(Actions().ClientCount(c.sensor, component), c.clients) << c.sensor;
      EXPECT_EQ(Actions().ClientFrequency(c.sensor, component), c.frequency) << c.sensor;
    }
    bp->Stop();
    for (const Case& c : cases) EXPECT_EQ(Actions().ClientCount(c.sensor, component), 0) << c.sensor;
    // Compiled again after the stop, ready for the Run of the next round.
    ASSERT_TRUE(bp->CompileCode());
  }
}

TEST(SensorClients, AreCountedPerSensorAndClientAndNeverBelowNone) {
  tamrixcore::IActionSystem actions;
  // Two distinct pointers are enough as keys. No component lies behind them, so they must not be
  // dereferenced.
  const auto* a = reinterpret_cast<const tamrixcore::IComponent*>(0x10);
  const auto* b = reinterpret_cast<const tamrixcore::IComponent*>(0x20);
  // A removal with nothing registered must not leave a debt, or the two adds that follow would
  // count as 1.
  actions.RemoveClient(Sensors::ORVEL_SENSOR_TOUCH, a);
  actions.AddClient(Sensors::ORVEL_SENSOR_TOUCH, a, 0);
  actions.AddClient(Sensors::ORVEL_SENSOR_TOUCH, a, 0);
  actions.AddClient(Sensors::ORVEL_SENSOR_TOUCH, b, 0);
  actions.AddClient(Sensors::ORVEL_SENSOR_ACCELEROMETER, a, Sensors::ORVEL_FREQ_UI);
  EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_TOUCH, a), 2);
  EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_TOUCH, b), 1);
  // Three removals against two adds take the count from 2 to 1 to 0, where it stays.
  actions.RemoveClient(Sensors::ORVEL_SENSOR_TOUCH, a);
  actions.RemoveClient(Sensors::ORVEL_SENSOR_TOUCH, a);
  actions.RemoveClient(Sensors::ORVEL_SENSOR_TOUCH, a);
  EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_TOUCH, a), 0);
  EXPECT_FALSE(actions.ClientFrequency(Sensors::ORVEL_SENSOR_TOUCH, a));
  // The surplus removal for a touches neither the client of b nor the accelerometer entry of a.
  EXPECT_EQ(actions.ClientCount(Sensors::ORVEL_SENSOR_TOUCH, b), 1);
  EXPECT_EQ(actions.ClientFrequency(Sensors::ORVEL_SENSOR_ACCELEROMETER, a), Sensors::ORVEL_FREQ_UI);
}

}  // namespace
}  // namespace glimmora::blueprint
