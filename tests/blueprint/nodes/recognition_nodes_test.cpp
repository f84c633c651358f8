// The recognition event nodes, driven through the recognition component's update hook: whole-array
// nodes, the presence rule of the indexed nodes and "Has Face?", and their compile checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/support/scene_host_fixture.h"
#include "blueprint_defined/bluedefined.h"
#include "engine/components/detection_wrappers.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
using vision::RecognitionComponent;
namespace EHINT = blueprint_defined::EHINT;

const std::string kFolder = "bluecore.bluenodes.event.recognitioncomponent.";

// One face's number list as the recognition module answers it: 217 pairs, landmark n at (n, 2n).
Value FaceNumbers() {
  auto list = value::Table::Make();
  for (int n = 1; n <= 217; ++n) {
    list->push(value::Num(n));
    list->push(value::Num(2 * n));
  }
  return Value(list);
}

// The results of a frame with `faces` faces of each of the given types; none for 0.
Value Frame(int faces, std::vector<std::int64_t> types = {RecognitionComponent::cvFace}) {
  if (faces == 0) return Value();
  auto result = value::Table::Make();
  for (std::int64_t type : types) {
    auto list = value::Table::Make();
    for (int i = 0; i < faces; ++i) list->push(FaceNumbers());
    result->rawset(value::Int(type), Value(list));
  }
  return Value(result);
}

class RecognitionEventNodes : public testing::SceneHostTest {
 protected:
  void SetUp() override {
    SceneHostTest::SetUp();
    face = std::dynamic_pointer_cast<RecognitionComponent>(host->CreateComponent(vision::CT_CV_RECOGNITION));
    ASSERT_TRUE(face);
    face->SetDetectTypes(RecognitionComponent::cvFace | RecognitionComponent::cvIrisDetection);
    testing::RegisterTraceNode(*rt);
  }

  // The event node `key` of file `file`, its panel member set to the component, each exec output
  // wired to a trace "key.OnTrigger" / "key.OnRelease" that logs the node's output 1 when `logged`.
  void Place(GraphDescription& d, const std::string& key, const std::string& file,
             std::map<std::int64_t, Value> literals = {}, bool logged = false, int execOutputs = 2) {
    d.nodes.push_back({key, kFolder + file, std::move(literals)});
    const char* names[] = {"OnTrigger", "OnRelease"};
    for (int k = 0; k < execOutputs; ++k) {
      const std::string trace = key + "." + names[k];
      d.nodes.push_back({trace, kTracePath, {{1, Value(trace)}}});
      d.links.push_back(Exec(key, k + 1, trace));
      if (logged) d.links.push_back(testing::Data(key, 1, trace, 2));
    }
    panel.push_back(key);
  }
  testing::BuiltNodes Started(const GraphDescription& d) {
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
    for (const std::string& key : panel) nodes.at(key)->rawset("component", Value(face));
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Start();
    testing::TakeTraceLines(log);
    return nodes;
  }
  // One frame of the component: its results, then its update hook. The traces it caused, sorted.
  std::vector<std::string> Step(const Value& results) {
    face->SetResult(results);
    engine::components::RecognitionUpdate(runtime::Current(), *face);
    std::vector<std::string> lines = testing::TakeTraceLines(log);
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  std::shared_ptr<RecognitionComponent> face;
  std::vector<std::string> panel;
};

std::string Ran(const std::string& trace) {
  return TraceLine(trace, "nil");
}

TEST_F(RecognitionEventNodes, ThePresenceRuleFollowsFacesComingAndGoing) {
  GraphDescription d;
  Place(d, "a", "recognition_face_index");
  Place(d, "edge", "recognition_face_index", {{3, value::Bool(true)}});
  Place(d, "zero", "recognition_face_index", {{2, value::Int(0)}});
  Place(d, "minus", "recognition_iris_index", {{2, value::Int(-4)}, {3, value::Bool(true)}});
  Place(d, "second", "recognition_face_index", {{2, value::Int(2)}});
  Place(d, "has2", "recognition_face_exists", {{2, value::Int(2)}}, true);
  Place(d, "whole", "recognition_face", {}, false, 1);
  Started(d);
  const std::string yes = value::ToText(value::Bool(true)), no = value::ToText(value::Bool(false));
  const std::vector<std::int64_t> both = {RecognitionComponent::cvFace,
                                          RecognitionComponent::cvIrisDetection};
  struct Case {
    int faces;
    std::vector<std::string> ran;
  };
  const Case frames[] = {
      {1,
       {Ran("a.OnTrigger"), Ran("edge.OnTrigger"), Ran("minus.OnTrigger"), Ran("whole.OnTrigger"),
        Ran("zero.OnTrigger")}},
      {1, {Ran("a.OnTrigger"), Ran("whole.OnTrigger"), Ran("zero.OnTrigger")}},
      {2,
       {Ran("a.OnTrigger"), TraceLine("has2.OnTrigger", yes), Ran("second.OnTrigger"), Ran("whole.OnTrigger"),
        Ran("zero.OnTrigger")}},
      // Two faces, then one: index 2 releases once, "Has Face?" answers false; index 1 with isEdge
      // runs nothing new.
      {1,
       {Ran("a.OnTrigger"), TraceLine("has2.OnRelease", no), Ran("second.OnRelease"), Ran("whole.OnTrigger"),
        Ran("zero.OnTrigger")}},
      // All faces gone: one absent event releases those that had one; the whole array runs nothing.
      {0, {Ran("a.OnRelease"), Ran("edge.OnRelease"), Ran("minus.OnRelease"), Ran("zero.OnRelease")}},
      {0, {}},
      {1,
       {Ran("a.OnTrigger"), Ran("edge.OnTrigger"), Ran("minus.OnTrigger"), Ran("whole.OnTrigger"),
        Ran("zero.OnTrigger")}},
  };
  int n = 0;
  for (const Case& c : frames) EXPECT_EQ(Step(Frame(c.faces, both)), c.ran) << "frame " << ++n;
}

TEST_F(RecognitionEventNodes, TheIndexedOutputIsTheFacesRecordAndAbsentOnceItGoes) {
  GraphDescription d;
  Place(d, "second", "recognition_face_index", {{2, value::Int(2)}});
  testing::BuiltNodes nodes = Started(d);
  Step(Frame(2));
  const value::Table* record = nodes.at("second")->GetOutputByIndex(1).tablePointer();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->rawget("landmark").tablePointer()->length(), 106);
  Step(Frame(1));
  EXPECT_TRUE(nodes.at("second")->GetOutputByIndex(1).isAbsent());
}

TEST_F(RecognitionEventNodes, AfterABlueprintResetAPresentFaceTriggersAgain) {
  GraphDescription d;
  Place(d, "edge", "recognition_face_index", {{3, value::Bool(true)}});
  Place(d, "has", "recognition_face_exists", {{3, value::Bool(true)}});
  Started(d);
  EXPECT_EQ(Step(Frame(1)).size(), 2u);
  EXPECT_TRUE(Step(Frame(1)).empty());
  bp->Reset();
  EXPECT_EQ(Step(Frame(1)).size(), 2u) << "the reset forgot the face, so it appears again";
  EXPECT_TRUE(Step(Frame(1)).empty());
}

TEST_F(RecognitionEventNodes, WholeArrayNodesRunOnEveryFrameWithARecordOnly) {
  GraphDescription d;
  Place(d, "face", "recognition_face", {}, false, 1);
  Place(d, "iris", "recognition_iris", {}, false, 1);
  Place(d, "extra", "recognition_extra", {}, false, 1);  // the component does not detect it
  testing::BuiltNodes nodes = Started(d);
  EXPECT_EQ(nodes.at("extra")->compileResult, std::optional<std::string>(EHINT::NOT_ENABLE));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Step(Frame(2, {RecognitionComponent::cvFace, RecognitionComponent::cvIrisDetection})),
              (std::vector<std::string>{Ran("face.OnTrigger"), Ran("iris.OnTrigger")}));
  EXPECT_EQ(nodes.at("face")->GetOutputByIndex(1).tablePointer()->length(), 2);
  // An empty face list is pushed absent; the iris type, gone, gets its one absent event.
  auto empty = value::Table::Make();
  empty->rawset(value::Int(RecognitionComponent::cvFace), Value(value::Table::Make()));
  EXPECT_TRUE(Step(Value(empty)).empty());
  EXPECT_TRUE(nodes.at("face")->GetOutputByIndex(1).isAbsent());
  EXPECT_TRUE(Step(Value()).empty());
}

// Compile checks, as a table: how the component reaches the node and what the check answers.
TEST_F(RecognitionEventNodes, TheCompileCheckNamesWhatIsWrongWithTheComponent) {
  tamrixcore::NodePtr other = scene->CreateNode(tamrixcore::CT_NODE);
  auto released =
      std::dynamic_pointer_cast<RecognitionComponent>(other->CreateComponent(vision::CT_CV_RECOGNITION));
  ASSERT_TRUE(other->DeleteComponent(vision::CT_CV_RECOGNITION));
  auto iris = std::dynamic_pointer_cast<RecognitionComponent>(
      scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(vision::CT_CV_RECOGNITION));
  iris->SetDetectTypes(RecognitionComponent::cvIrisDetection);
  enum class Link { None, Panel, CompRef, EmptyCompRef, OtherNode };
  struct Case {
    std::string file;
    Link link;
    Value component;
    bool passes;
    std::string_view hint;  // none: empty
  };
  const Case cases[] = {
      {"recognition_face_index", Link::Panel, Value(face), true, {}},
      {"recognition_face_index", Link::Panel, Value(released), false, EHINT::COMP_LOST},
      {"recognition_face_index", Link::None, {}, false, EHINT::PIN_1_EMPTY},
      {"recognition_face", Link::None, {}, false, EHINT::PIN_1_EMPTY},
      {"recognition_face_index", Link::CompRef, Value(face), true, {}},
      {"recognition_face_index", Link::EmptyCompRef, {}, false, EHINT::NOT_LINK_TO_COMP},
      {"recognition_face_exists", Link::OtherNode, {}, false, EHINT::COMP_LOST},
      {"recognition_face_index", Link::Panel, Value(iris), false, EHINT::NOT_ENABLE},
      {"recognition_face_exists", Link::CompRef, Value(iris), false, EHINT::NOT_ENABLE},
      {"recognition_attribute_index", Link::Panel, Value(face), false, EHINT::NOT_ENABLE},
      {"recognition_face", Link::Panel, Value(iris), true, EHINT::NOT_ENABLE},
      {"recognition_extra", Link::CompRef, Value(face), true, EHINT::NOT_ENABLE},
      {"recognition_iris", Link::Panel, Value(iris), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(static_cast<int>(c.link)));
    auto graph = BluePrint::Make();
    graph->rawset("Node", Value(host));
    BlueNodePtr node = graph->AddBluePrintNode(Value(kFolder + c.file), 0, 0);
    ASSERT_TRUE(node);
    BlueNodePtr source;
    if (c.link == Link::Panel) node->rawset("component", c.component);
    if (c.link == Link::CompRef || c.link == Link::EmptyCompRef) {
      source = graph->CreateCompRefNode(Value(face), 0, 0);
      source->rawset("comp", c.component);
    }
    if (c.link == Link::OtherNode) source = graph->AddBluePrintNode(Value(testing::kCountPath), 0, 0);
    if (source) {
      GraphDescription link;
      link.links = {testing::Data("source", 1, "node", 1)};
      testing::BuildGraph(*graph, link, {{"source", source}, {"node", node}});
    }
    EXPECT_EQ(node->_OnCompile(), c.passes);
    EXPECT_EQ(node->compileResult.value_or(""), c.hint);
  }
}

TEST_F(RecognitionEventNodes, APanelComponentIsListenedToAndAcceptsTheSelfDefault) {
  GraphDescription d;
  Place(d, "a", "recognition_face_index");
  testing::BuiltNodes nodes = Started(d);
  EXPECT_EQ(Step(Frame(1)), (std::vector<std::string>{Ran("a.OnTrigger")}));
  const BlueNodeClass& cls = *rt->Get<BlueNodeClasses>().Find(kFolder + "recognition_face_index");
  ASSERT_TRUE(cls.ReflectFilterFtnOnPrefab);
  EXPECT_TRUE(cls.ReflectFilterFtnOnPrefab(Value(), "component", Value()));
  EXPECT_FALSE(cls.ReflectFilterFtnOnPrefab(Value(), "faceID", Value()));
}

}  // namespace
}  // namespace glimmora::blueprint
