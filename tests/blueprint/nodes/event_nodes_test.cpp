// The event nodes through which a graph is entered: start and tick, user events and recording, as a
// running blueprint meets them (entry names, the start step, drops before it, bus registration).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_events/event_dispatcher.h"
#include "blueprint_nodes/node_library.h"
#include "nodes_support/graph_description.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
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

// The paths of the event nodes under test. One test below also uses them as node keys, so they
// have to stay distinct.
constexpr const char* kStart = "bluecore.bluenodes.event.start";
constexpr const char* kTick = "bluecore.bluenodes.event.tick";
constexpr const char* kUserEvent = "bluecore.bluenodes.event.user.user_event";
constexpr const char* kRecordStart = "bluecore.bluenodes.event.record.onrecordstart";
constexpr const char* kRecordStop = "bluecore.bluenodes.event.record.onrecordstop";

// An event node `key` of `path` whose exec output 1 reaches a trace tagged `key` logging its output 1
// (when it has one).
void Traced(GraphDescription& d, const std::string& key, const std::string& path, bool hasOutput = true,
            std::map<std::int64_t, Value> literals = {}) {
  // Traced(d, "tick", kTick) adds the nodes "tick" and "tick!". The tag is the trace's literal
  // input 1 and the event's output arrives at its input 2. Without the data link input 2 stays
  // empty, and the trace logs "nil".
  d.nodes.push_back({key, path, std::move(literals)});
  d.nodes.push_back({key + "!", kTracePath, {{1, Value(key)}}});
  d.links.push_back(Exec(key, 1, key + "!"));
  if (hasOutput) d.links.push_back(Data(key, 1, key + "!", 2));
}

// The host is a table made by MakeHostNode rather than a scene node, so these tests need no engine
// scene. Running leaves the graph compiled and run but not started, because several tests look at
// what happens between Run and Start.
class EventNodes : public testing::BlueprintTest {
 protected:
  void SetUp() override {
    host = testing::MakeHostNode("host-path", "host");
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    testing::RegisterTraceNode(*rt);
  }
  // Builds, compiles and runs the graph (not started).
  testing::BuiltNodes Running(const GraphDescription& d) {
    // The nodes have to be in the blueprint before Awake, and the entries have to be compiled
    // before Run. The returned map finds a built node by its key, which is how the tests get at
    // the uids.
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode());
    bp->Run();
    return nodes;
  }
  // The event goes to the dispatcher of the fixture's own runtime. The tests read the traces
  // straight after a push, so they count on the chains having run by the time this returns.
  void Push(std::string_view source, const Value& type, const Value& params = {}) {
    rt->Get<blueprint_events::EventDispatcher>().PushEvent({Value(source), type, params});
  }
  // The trace lines logged since the last call, in order.
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("[trace] ")) out.push_back(line.text);
    // This empties the whole log, not just the trace lines. Warnings have to be counted before the
    // next call of Traces, since their count starts again from zero afterwards.
    log.Clear();
    return out;
  }
  // The names come in the iteration order of EventEntries. The tests compare them with lists
  // sorted by bytes, so they pin that order as well as the names.
  std::vector<std::string> EntryNames() const {
    std::vector<std::string> names;
    for (const auto& [name, record] : bp->EventEntries) names.push_back(name);
    return names;
  }

  value::TablePtr host;
  std::shared_ptr<BluePrint> bp;
};

// The start chain traces 0.03 for each of the three frame lengths, so its value does not come from
// the argument of Update. The tick chain traces exactly what Update was given, zero included.
TEST_F(EventNodes, TheFirstUpdateRunsTheStartChainThenTheTickChainWithTheirOwnTimes) {
  for (double frame : {0.5, 0.016, 0.0}) {
    SCOPED_TRACE(frame);
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    GraphDescription d;
    // The tick is placed before the start node on purpose: the expected order, start first, then
    // cannot come from the order of placing.
    Traced(d, "tick", kTick);
    Traced(d, "start", kStart);
    Running(d);
    // Drops whatever building and running the graph has logged, so that the comparison below sees
    // only lines from Start onwards.
    Traces();
    bp->Start();
    bp->Update(frame);
    bp->Update(frame * 2);
    EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("start", "0.03"),
                                                  TraceLine("tick", value::ToText(value::Num(frame))),
                                                  TraceLine("tick", value::ToText(value::Num(frame * 2)))}));
    bp->Stop();
  }
}

TEST_F(EventNodes, EntriesAreNamedByDisplayNameWithTheUidForBusEvents) {
  GraphDescription d;
  for (const char* path : {kStart, kTick, kUserEvent, kRecordStart, kRecordStop})
    d.nodes.push_back({path, path});
  testing::BuiltNodes nodes = Running(d);
  auto uid = [&](const char* path) { return std::to_string(nodes.at(path)->uid); };
  // Bytewise order puts the capital U before the underscore, then B, R and T after "_On", and
  // "Start" before "Stop". Start and tick carry no uid, while the user and recording entries do,
  // which keeps several nodes of one kind apart.
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"UserEvent" + uid(kUserEvent), "_OnBeginPlay",
                                                    "_OnRecordStart" + uid(kRecordStart),
                                                    "_OnRecordStop" + uid(kRecordStop), "_OnTick"}));
}

// The blueprint was made in SetUp under the fixture's runtime, but Awake, CompileCode and Run
// happen while `other` is current. Registration that asked for the current runtime would land in
// the wrong dispatcher, and the last expectation would fail.
TEST_F(EventNodes, BusEntriesRegisterOnTheGraphsOwnRuntimeWhileAnotherIsCurrent) {
  GraphDescription d;
  Traced(d, "record", kRecordStart, false);
  d.nodes.push_back({"touch", "bluecore.event.on_touch"});
  glimmora::testing::TestRuntime other;  // current from here on
  Running(d);
  EXPECT_FALSE(rt->Get<blueprint_events::EventDispatcher>()
                   .GetEventListener(Value(Event::RecordComponent))
                   .isAbsent());
  EXPECT_FALSE(rt->Get<blueprint_events::EventDispatcher>()
                   .GetEventListener(Value(Event::TouchGlobalPath))
                   .isAbsent());
  EXPECT_TRUE(other->Get<blueprint_events::EventDispatcher>().CheckCallbackEmpty());
  // The graph stops while `other` is still current, before that runtime goes out of scope at the
  // end of the test.
  bp->Stop();
}

// One drop in twenty is reported, beginning with the first: drops 1, 21 and 41. The pushes of 20,
// 1 and 20 end just before or exactly on such a drop, so a throttle that is off by one changes a
// count.
TEST_F(EventNodes, EnteringsBeforeTheStartStepAreDroppedWithAThrottledWarning) {
  GraphDescription d;
  Traced(d, "record", kRecordStart, false);
  testing::BuiltNodes nodes = Running(d);
  const std::string warning =
      "blueprint Not Start, name _OnRecordStart" + std::to_string(nodes.at("record")->uid) + ", host";
  auto pushes = [&](int count) {
    for (int i = 0; i < count; ++i) Push(Event::RecordComponent, Value(Event::RecordEvent::Start));
  };
  pushes(20);
  EXPECT_EQ(log.Count(warning), 1u) << "drop 1";
  pushes(1);
  EXPECT_EQ(log.Count(warning), 2u) << "drop 21";
  pushes(20);
  EXPECT_EQ(log.Count(warning), 3u) << "drop 41";
  EXPECT_TRUE(Traces().empty());

  // Start opens the entry for events. The drops before it were not queued, so a single push gives
  // a single trace line.
  bp->Start();
  pushes(1);
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("record", "nil")}));

  // Stopped, compiled and run again (as a reload does): dropped until the start step has run again.
  bp->Stop();
  pushes(1);
  log.Clear();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  // The throttle starts afresh with the recompiled entry. Had the count gone on from the 41 drops
  // above, this drop would fall between two reports and log nothing.
  pushes(1);
  EXPECT_EQ(log.Count(warning), 1u) << "the new entry's first drop";
  EXPECT_TRUE(Traces().empty());
}

// The stop event is pushed first, so the expected order follows the pushes and not the placing of
// the nodes. The third push carries the Start type from the user event source and must reach
// neither node: source and type both have to match.
TEST_F(EventNodes, RecordingNodesRunOnTheirOwnEventOnly) {
  GraphDescription d;
  Traced(d, "start", kRecordStart, false);
  Traced(d, "stop", kRecordStop, false);
  Running(d);
  bp->Start();
  Push(Event::RecordComponent, Value(Event::RecordEvent::Stop));
  Push(Event::RecordComponent, Value(Event::RecordEvent::Start));
  Push(Event::UserEventComponent, Value(Event::RecordEvent::Start));
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("stop", "nil"), TraceLine("start", "nil")}));
}

// Node "a" holds the integer 2 and node "b" the float 2.0, and a push of integer 2 runs both, so
// types match by numeric value. The pushed extra, 7.5, comes out of output 1 of each node.
TEST_F(EventNodes, UserEventsOfOneTypeAllRunTheLastRegisteredFirst) {
  GraphDescription d;
  Traced(d, "a", kUserEvent, true, {{1, value::Int(2)}});
  Traced(d, "b", kUserEvent, true, {{1, value::Num(2.0)}});
  Traced(d, "other", kUserEvent, true, {{1, value::Int(3)}});
  Traced(d, "fresh", kUserEvent, true);  // the placed value 0 names no user event
  testing::BuiltNodes nodes = Running(d);
  bp->Start();
  Traces();
  Push(Event::UserEventComponent, value::Int(2), value::Num(7.5));
  // Registered in entry-name order: the later name registered last, and runs first.
  const bool aFirst =
      "UserEvent" + std::to_string(nodes.at("a")->uid) > "UserEvent" + std::to_string(nodes.at("b")->uid);
  // The names are compared as text, where "UserEvent9" is greater than "UserEvent10". The expected
  // order is therefore worked out from the real uids and not from the order of placing.
  EXPECT_EQ(Traces(), aFirst ? (std::vector<std::string>{TraceLine("a", "7.5"), TraceLine("b", "7.5")})
                             : (std::vector<std::string>{TraceLine("b", "7.5"), TraceLine("a", "7.5")}));
  Push(Event::UserEventComponent, value::Int(3));
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("other", "nil")})) << "no extra: empty";
  // No node holds 1 or 4, so neither push may run a chain, whether it carries an extra value or
  // not.
  Push(Event::UserEventComponent, value::Int(1));
  Push(Event::UserEventComponent, value::Int(4), value::Num(1.0));
  EXPECT_TRUE(Traces().empty());
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.level, corelib::LogLevel::Info)
        << "nothing is reported for unmatched events: " << line.text;
}

// A type read at each event would move on with the counter. Read once at Run it stays 1, so the
// first push, of type 2, is ignored and the next two, of type 1, each give a line.
TEST_F(EventNodes, TheUserEventTypeIsReadAtRunOnly) {
  // Input 1 comes from a node that answers 1 at its first pull, 2 at its second, ...
  GraphDescription d;
  Traced(d, "user", kUserEvent);
  d.nodes.push_back({"count", testing::kCountPath});
  d.links.push_back(Data("count", 1, "user", 1));
  testing::BuiltNodes nodes = Running(d);
  bp->Start();
  Push(Event::UserEventComponent, value::Int(2), value::Num(1.0));
  Push(Event::UserEventComponent, value::Int(1), value::Num(1.0));
  Push(Event::UserEventComponent, value::Int(1), value::Num(1.0));
  EXPECT_EQ(Traces(), (std::vector<std::string>(2, TraceLine("user", value::ToText(value::Num(1.0))))));
  EXPECT_EQ(nodes.at("count")->rawget("pulls"), value::Int(1)) << "pulled once, at Run";
}

TEST_F(EventNodes, AFailingChainFailsItsEventOnlyAndTheOthersStillCompile) {
  GraphDescription d;
  d.nodes = {{"record", kRecordStart}, {"fail", testing::kFailPath}};
  d.links = {Exec("record", 1, "fail")};
  Traced(d, "tick", kTick);
  // The steps are written out here because Running expects CompileCode to succeed, and this graph
  // must fail to compile.
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  bp->Awake();
  // One broken chain makes the whole call report failure, yet the entries that did compile are
  // kept. The result alone therefore does not tell whether the graph has usable entries;
  // EntryNames at the end shows the tick still there.
  EXPECT_FALSE(bp->CompileCode());
  const std::string entry = "_OnRecordStart" + std::to_string(nodes.at("record")->uid);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[CompileCode] fail to _DoExecDependency " + entry));
  ASSERT_TRUE(bp->GetErrorMessage());
  EXPECT_NE(bp->GetErrorMessage()->find(entry + " Event Flow Error"), std::string::npos);
  EXPECT_EQ(EntryNames(), (std::vector<std::string>{"_OnTick"}));
}

// Pulling a data input normally runs the node behind it. An event node has to be the exception,
// since running it from a pull would enter its chain without an event. A reader gets the output
// stored at the last entering, or nil when there was none.
TEST_F(EventNodes, AnEventNodeIsNeverRunAsAProducer) {
  // The trace reads the tick's output from another chain: it sees the tick's last entering.
  GraphDescription d;
  Traced(d, "start", kStart);
  // The tick has no exec link here. Its entering still stores the frame time in output 1, which is
  // all that the trace on the other chain reads.
  d.nodes.push_back({"tick", kTick});
  d.nodes.push_back({"user", kUserEvent, {{1, value::Int(1)}}});
  d.nodes.push_back({"seen", kTracePath, {{1, Value("seen")}}});
  d.links.push_back(Exec("user", 1, "seen"));
  d.links.push_back(Data("tick", 1, "seen", 2));
  Running(d);
  bp->Start();
  // Start has already logged the start chain's line, and this drops it. Only the two "seen" lines
  // remain for the comparison: one before the first tick, and one after the tick of 0.25.
  Traces();
  Push(Event::UserEventComponent, value::Int(1));
  bp->Update(0.25);
  Push(Event::UserEventComponent, value::Int(1));
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("seen", "nil"), TraceLine("seen", "0.25")}));
}

}  // namespace
}  // namespace glimmora::blueprint

namespace glimmora::blueprint {
namespace {

// The editor's debugger is asked at the event entry and at each node with a breakpoint of a running
// graph, in the editor only; a node's stop comes after its pulls and before its own run.
TEST_F(EventNodes, TheDebuggerStopsAtNodesWithABreakpointInTheEditorOnly) {
  // Each stop is recorded as the node's name and the number of trace lines logged since the last
  // look. "trace 0" thus shows that the trace node was halted before it logged its own line.
  GraphDescription d;
  Traced(d, "tick", kTick);
  testing::BuiltNodes nodes = Running(d);
  bp->Start();
  std::vector<std::string> stops;
  InstallBlueDebugger(
      *rt, [&](BlueNode& node) { stops.push_back(node.GetName() + " " + std::to_string(Traces().size())); });
  nodes.at("tick")->debugStatus = true;
  nodes.at("tick!")->debugStatus = true;
  // The run outside the editor comes first, with both breakpoints already set, so an empty list
  // shows that the editor flag decides and not the breakpoints.
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    stops.clear();
    Traces();
    SetEditor(editor);
    bp->Update(0.5);
    SetEditor(false);
    EXPECT_EQ(stops,
              editor ? (std::vector<std::string>{"_OnTick 0", "trace 0"}) : std::vector<std::string>{});
  }
  bp->Stop();
  stops.clear();
  SetEditor(true);
  // The node is updated directly, with its breakpoint still set and the editor flag on. The
  // stopped graph is then the only thing that can keep the debugger quiet.
  nodes.at("tick!")->Update(1);
  SetEditor(false);
  EXPECT_TRUE(stops.empty()) << "not while the graph is stopped";
  // The callback refers to the local `stops`, while the runtime outlives this test body. It has to
  // be taken out before `stops` goes away.
  InstallBlueDebugger(*rt, {});
}

}  // namespace
}  // namespace glimmora::blueprint
