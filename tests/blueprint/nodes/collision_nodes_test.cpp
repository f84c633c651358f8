// The rigid-body event nodes with the rigid body's own update pushing the events: which overlap
// events a contact gives over its updates, the name patterns, the outputs, and the compile hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blueprint/members/reference_nodes.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint_events/event_dispatcher.h"
#include "engine/components/physics_ar_script_wrappers.h"
#include "engine_node_graph.h"
#include "platform/tamrixcore/physics_components.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::CollisionInfo;
using tamrixcore::RigidBodyComponent;
using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

// Joins the folder of the rigid-body event nodes to a node's file name, so "oncollisionenter"
// becomes "bluecore.bluenodes.event.rigidbodycomponent.oncollisionenter".
std::string Event(const std::string& file) {
  return "bluecore.bluenodes.event.rigidbodycomponent." + file;
}

// Puts the listened rigid body on the blueprint's host and drives it by hand. A test describes a
// graph, starts it, and calls Touching once per update; the body's update pushes the events, the
// event nodes run their chains, and the trace nodes write lines that the test takes from the log.
// All of this has happened by the time Touching returns, so the lines can be read straight after
// it.
class CollisionNodes : public testing::EngineNodeGraph {
 protected:
  void SetUp() override {
    EngineNodeGraph::SetUp();
    body = Component<RigidBodyComponent>(host, tamrixcore::CT_RIGID_BODY);
    // Events are pushed under the body's content path, so an empty one would leave nothing to
    // address them by.
    ASSERT_FALSE(body->GetContentPath().empty());
  }
  // Each call makes a node of its own in the same scene. The name goes on the node, and that is
  // the name the patterns are tried against.
  std::shared_ptr<RigidBodyComponent> Other(const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    return Component<RigidBodyComponent>(node, tamrixcore::CT_RIGID_BODY);
  }
  // The points of a contact: one world position per point.
  static Value Points(float y) {
    // The list holds one point, found at index 1. Only y varies, so a test can tell the points of
    // one update from those of another.
    auto list = value::Table::Make();
    list->push(Value(maths::vector3(0, y, 0)));
    return Value(list);
  }
  // One update of the listened body with these contacts.
  void Touching(const std::vector<std::shared_ptr<RigidBodyComponent>>& others, float y = 0) {
    // The contacts keep the order of `others`. An empty `others` hands over an empty list, which
    // is how a test says that the touching has ended.
    std::vector<std::shared_ptr<CollisionInfo>> contacts;
    for (const auto& other : others) contacts.push_back(std::make_shared<CollisionInfo>(other, Points(y)));
    // The contacts must be in place before the update below, which compares them with what touched
    // before.
    body->SetCollisionInfo(std::move(contacts));
    engine::components::RigidBodyUpdate(runtime::Current(), *body);
  }
  // Each event node (unlinked: the host's body) with a trace after it, tagged by its key.
  GraphDescription AllEvents(const std::string& pattern = "") {
    GraphDescription d;
    // The key serves three times: "begin" names the file "begin_overlay_regex", the node "begin"
    // and the tag of its trace node "t_begin".
    for (const char* key : {"begin", "keep", "end"}) {
      d.nodes.push_back({key, Event(std::string(key) + "_overlay_regex"), {{2, Value(pattern)}}});
      d.nodes.push_back({std::string("t_") + key, testing::kTracePath, {{1, Value(key)}}});
      d.links.push_back(Exec(key, 1, std::string("t_") + key));
    }
    // The enter event is given no pattern, so the `pattern` argument has no bearing on it.
    d.nodes.push_back({"enter", Event("oncollisionenter")});
    d.nodes.push_back({"t_enter", testing::kTracePath, {{1, Value("enter")}}});
    d.links.push_back(Exec("enter", 1, "t_enter"));
    return d;
  }
  std::shared_ptr<RigidBodyComponent> body;
};

TEST_F(CollisionNodes, OneContactOverItsUpdatesGivesOneBeginKeepsEntersAndOneEnd) {
  auto ball = Other("ball2");
  Start(AllEvents());
  // Three updates with the same contact give one begin, but a keep and an enter for each update,
  // the first included. The first empty update gives the end and the second adds nothing.
  for (int update = 0; update < 3; ++update) Touching({ball});
  Touching({});
  Touching({});
  const std::vector<std::string> lines = testing::TakeTraceLines(log);
  auto count = [&](const std::string& tag) {
    // Finding the text at position 0 is a test for a prefix. The space after the tag ends it, so a
    // longer tag that starts with the same letters is not counted.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind("[trace] " + tag + " ", 0) == 0; });
  };
  EXPECT_EQ(count("begin"), 1);
  EXPECT_EQ(count("keep"), 3);
  EXPECT_EQ(count("enter"), 3);
  EXPECT_EQ(count("end"), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("[trace] begin", 0), 0u) << "begin before keep in the first update";
}

TEST_F(CollisionNodes, TwoBodiesInOneUpdateBeginInContactOrderAndEnterOnce) {
  auto first = Other("b1"), second = Other("b2");
  GraphDescription d = AllEvents();
  // Links the node that begin gives to the trace's second input, so each line tells which body it
  // was for; unlinked, both lines would end in "nil".
  d.links.push_back(Data("begin", 1, "t_begin", 2));
  testing::BuiltNodes nodes = Start(d);
  // The list names the later made body first, so contact order can be told from the order of
  // creation.
  Touching({second, first});
  const std::vector<std::string> lines = testing::TakeTraceLines(log);
  std::vector<std::string> begins;
  int enters = 0;
  for (const std::string& line : lines) {
    if (line.rfind("[trace] begin", 0) == 0) begins.push_back(line);
    if (line.rfind("[trace] enter", 0) == 0) ++enters;
  }
  EXPECT_EQ(begins, (std::vector<std::string>{
                        testing::TraceLine("begin", value::ToText(Value(second->GetHostNode()))),
                        testing::TraceLine("begin", value::ToText(Value(first->GetHostNode())))}));
  // Enter is counted per update and not per contact: two contacts in one update still give one
  // line.
  EXPECT_EQ(enters, 1);
  EXPECT_TRUE(nodes.at("enter")->outputResults.empty() || nodes.at("enter")->outputResults[0].isAbsent())
      << "the enter event carries nothing, so \"target\" stays empty";
}

TEST_F(CollisionNodes, APatternRunsItsChainForTheNamesItFinds) {
  auto ball = Other("ball2"), mine = Other("myball");
  GraphDescription d = AllEvents("^ball");
  testing::BuiltNodes nodes = Start(d);
  const BlueNodePtr& keep = nodes.at("keep");
  Touching({ball}, 2.0f);
  // The results count from 0 while the pins count from 1: result 0 is the other node, 1 its rigid
  // body and 2 the points.
  ASSERT_EQ(keep->outputResults.size(), 3u);
  EXPECT_EQ(keep->outputResults[0], Value(ball->GetHostNode()));
  EXPECT_EQ(keep->outputResults[1], Value(ball));
  const value::TablePtr points = keep->outputResults[2].asTable();
  ASSERT_TRUE(points);
  EXPECT_EQ(points->rawget(1), Value(maths::vector3(0, 2, 0))) << "this update's points";
  // The same contact with y moved from 2 to 3: keep must give the new points, not those it held
  // from the update before.
  Touching({ball}, 3.0f);
  EXPECT_EQ(keep->outputResults[2].asTable()->rawget(1), Value(maths::vector3(0, 3, 0)));
  // Drops the lines of the two updates above, so the counts below belong to the change of body
  // alone.
  testing::TakeTraceLines(log);
  Touching({mine});  // ball2 ends, myball begins and keeps: neither "myball" event runs a chain
  const std::vector<std::string> lines = testing::TakeTraceLines(log);
  EXPECT_TRUE(keep->outputResults.empty()) << "emptied by the event it did not match";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), testing::TraceLine("keep", "nil")), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), testing::TraceLine("begin", "nil")), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), testing::TraceLine("end", "nil")), 1) << "ball2 left";
  const BlueNodePtr& end = nodes.at("end");
  // The end event gives the node and the body but no points, so there are two results where keep
  // has three.
  EXPECT_EQ(end->outputResults, (value::Values{Value(ball->GetHostNode()), Value(ball)}));
}

TEST_F(CollisionNodes, AMalformedPatternMatchesNothingAndTheOtherListenersRun) {
  auto ball = Other("ball");
  GraphDescription d;
  // "[ball" opens a set that it never closes, and "ball%" stops at a percent sign with nothing
  // behind it.
  d.nodes = {{"bad", Event("begin_overlay_regex"), {{2, Value("[ball")}}},
             {"t_bad", testing::kTracePath, {{1, Value("bad")}}},
             {"lone", Event("begin_overlay_regex"), {{2, Value("ball%")}}},
             {"t_lone", testing::kTracePath, {{1, Value("lone")}}},
             {"any", Event("begin_overlay_regex")},
             {"t_any", testing::kTracePath, {{1, Value("any")}}}};
  d.links = {Exec("bad", 1, "t_bad"), Exec("lone", 1, "t_lone"), Exec("any", 1, "t_any")};
  Start(d);
  Touching({ball});
  // The line from "any", which has no pattern, proves that the event arrived, so the silence of
  // the other two comes from their patterns.
  EXPECT_EQ(testing::TakeTraceLines(log), (std::vector<std::string>{testing::TraceLine("any", "nil")}));
}

TEST_F(CollisionNodes, AnOverlapEventWithoutItsRecordRunsNothing) {
  testing::BuiltNodes nodes = Start(AllEvents());
  auto& bus = rt->Get<blueprint_events::EventDispatcher>();
  // Each event goes to the listened body under its own type, with a string where the record
  // belongs. Neither a chain nor an output may come of it.
  for (std::string_view type : {blueprint_defined::Event::CollisionEvent::BeginOverlay,
                                blueprint_defined::Event::CollisionEvent::KeepOverlay,
                                blueprint_defined::Event::CollisionEvent::EndOverlay})
    bus.PushEvent({Value(body->GetContentPath()), Value(type), Value("not a record")});
  EXPECT_TRUE(testing::TakeTraceLines(log).empty());
  EXPECT_TRUE(nodes.at("begin")->outputResults.empty());
}

TEST_F(CollisionNodes, ABodyDestroyedWhileTouchingGivesNoEnd) {
  auto ball = Other("ball");
  Start(AllEvents());
  Touching({ball});
  // `ball` keeps the object alive after the component is deleted, so the body still finds it among
  // its earlier contacts, but released.
  ball->GetHostNode()->DeleteComponent(tamrixcore::CT_RIGID_BODY);
  ASSERT_TRUE(ball->isReleased());
  testing::TakeTraceLines(log);
  // For a living body this empty update would give the end event.
  Touching({});
  EXPECT_TRUE(testing::TakeTraceLines(log).empty());
}

TEST_F(CollisionNodes, AStoredNodeWithoutAPatternMatchesEveryName) {
  GraphDescription d = AllEvents();
  // The graph is built without being started, so the node can be changed first. The steps from
  // Awake to Start are then made by hand below.
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  BlueNode& begin = *nodes.at("begin");
  // Removes the pattern's literal, as in a stored node that has none. Deserializing logs an error
  // and writes an empty pattern in its place, which matches every name.
  begin.inputs->rawget(2).asTable()->rawset("literal", Value());
  begin._OnDeserialize();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "OverLayBase empty ....... "));
  EXPECT_EQ(begin.inputs->rawget(2).asTable()->rawget("literal"), Value(""));
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  bp->Start();
  Touching({Other("anything at all")});
  const std::vector<std::string> lines = testing::TakeTraceLines(log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), testing::TraceLine("begin", "nil")), 1);
}

TEST_F(CollisionNodes, CompileFailsForAMissingOrLostComponentAndHintsAnUnlinkedPin) {
  auto lost = Other("lost");
  lost->GetHostNode()->DeleteComponent(tamrixcore::CT_RIGID_BODY);
  struct Row {
    const char* what;
    int link;  // 0 none, 1 a reference to `body`, 2 a reference without a component, 3 a lost one
    bool compiles;
    std::string_view hint;
  };
  namespace H = blueprint_defined::EHINT;
  // Result and hint are separate: an unlinked pin compiles and still leaves a hint, while a linked
  // one compiles without any.
  const Row rows[] = {{"unlinked", 0, true, H::PIN_1_EMPTY},
                      {"linked", 1, true, {}},
                      {"no component", 2, false, H::NOT_LINK_TO_COMP},
                      {"released", 3, false, H::COMP_LOST}};
  for (const char* file : {"begin_overlay_regex", "keep_overlay_regex", "end_overlay_regex"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(file) + " " + row.what);
      NewGraph();
      GraphDescription d;
      d.nodes = {{"overlap", Event(file)}};
      testing::BuiltNodes present;
      if (row.link != 0) {
        // The reference is made with the good `body` and spoilt afterwards, before the compile
        // sees it.
        auto ref = std::dynamic_pointer_cast<BlueCompRef>(bp->CreateCompRefNode(Value(body), 0, 0));
        ASSERT_TRUE(ref);
        if (row.link == 2) ref->comp = Value();
        if (row.link == 3) ref->comp = Value(lost);
        // Hands the reference to BuildGraph under the key "ref", so the link below can name a node
        // that the description does not create.
        present["ref"] = ref;
        d.links = {Data("ref", 1, "overlap", 1)};
      }
      testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, present);
      BlueNode& overlap = *nodes.at("overlap");
      EXPECT_EQ(overlap._OnCompile(), row.compiles);
      // A missing result reads as an empty string, which is what the "linked" row expects.
      EXPECT_EQ(overlap.compileResult.value_or(""), std::string(row.hint));
    }
  }
}

}  // namespace
}  // namespace glimmora::blueprint
