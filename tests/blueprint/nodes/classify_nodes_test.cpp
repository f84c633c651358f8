// "Classify" and "HandIndex" over a classifier component whose per-frame hook pushes the persons'
// actions: exec outputs per person, the choice of "eventType" and its pruning, and the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/templates/linked_input.h"
#include "blueprint_nodes/event/classifycomponent/classify_event_node.h"
#include "blueprint_nodes/event/classifycomponent/hand_index_node.h"
#include "component_event_fixture.h"
#include "engine/components/detection_wrappers.h"
#include "engine/layer/tamrixengine.h"
#include "nodes_support/graph_description.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/vision/classify_component.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
using vision::ClassifyAction;
using vision::ClassifyComponent;
namespace EHINT = blueprint_defined::EHINT;

constexpr const char* kClassify = "bluecore.bluenodes.event.classifycomponent.classify";
constexpr const char* kHandIndex = "bluecore.bluenodes.event.classifycomponent.hand_index";
constexpr std::int64_t kBlink = 2;
constexpr std::int64_t kOpenMouth = 4;
constexpr std::int64_t kPalm = 4096;

// An action in a 100 x 100 detection image: box (x, y, w, h), finger (fx, fy), pixels.
ClassifyAction Action(std::int64_t type, double x = 40, double y = 40, double w = 20, double h = 20,
                      double fx = 50, double fy = 45) {
  // Boxes are in pixels of the detection image. With the 100 x 100 size set in SetUp the default
  // corner (40, 40) becomes (0.4, 0.4) in the outputs.
  return ClassifyAction{type, {x, y, w, h, fx, fy}, false};
}

// Frames are fed by hand: a test sets the persons' actions, calls the per-frame hook and reads
// which trace nodes ran. The two traces are named after the exec outputs they hang on, so a log
// line shows the output taken and one data output at that moment.
class ClassifierEventNodes : public testing::ComponentEventTest {
 protected:
  void SetUp() override {
    ComponentEventTest::SetUp();
    classify = std::static_pointer_cast<ClassifyComponent>(host->CreateComponent(vision::CT_CV_CLASSIFY));
    // Both kinds are on from the start, so the component offers face types and hand types
    // together. Tests switch one off to see the choices shrink.
    classify->FaceExpression = true;
    classify->HandClassify = true;
    classify->SetDetectSize({100.0f, 100.0f});
  }

  // The node `path` as "n", its pin 1 linked to a reference of the classifier (unless `linked` is
  // false), each exec output wired to a trace logging output `logged`.
  testing::BuiltNodes Build(const char* path, std::map<std::int64_t, Value> literals, bool linked = true,
                            std::int64_t logged = 1) {
    GraphDescription d;
    d.nodes.push_back({"n", path, std::move(literals)});
    for (const char* exec : {"OnTrigger", "OnRelease"}) {
      d.nodes.push_back({exec, kTracePath, {{1, Value(exec)}}});
      // Exec output 1 is "OnTrigger" and output 2 is "OnRelease"; both traces log the same data
      // output, so their lines can be compared.
      d.links.push_back(Exec("n", exec == std::string("OnTrigger") ? 1 : 2, exec));
      d.links.push_back(Data("n", logged, exec, 2));
    }
    testing::BuiltNodes present;
    if (linked) {
      // The reference is made through the blueprint and not described in the graph, so it is
      // passed to BuildGraph as a node already present under "ref".
      present["ref"] = bp->CreateCompRefNode(Value(classify), 0, 0);
      d.links.push_back(Data("ref", 1, "n", 1));
    }
    return testing::BuildGraph(*bp, d, present);
  }
  // Compiles and runs the blueprint; the log of it is dropped unless `keepLog`.
  bool Start(bool keepLog = false) {
    // The order matters: the blueprint is awoken before it is compiled and runs only if the
    // compile passed. On failure nothing has been started and the caller can read the error
    // message.
    bp->Awake();
    if (!bp->CompileCode()) return false;
    bp->Run();
    bp->Start();
    // Reading the traces is done here for its side effect, to throw away what the start logged.
    if (!keepLog) Traces();
    return true;
  }
  // One frame of the classifier: the persons' actions, then its hook.
  void Frame(std::vector<ClassifyComponent::Person> persons) {
    // The hook works on the stored result, so the actions have to be set before it is called.
    classify->SetResult(std::move(persons));
    engine::components::ClassifyUpdate(runtime::Current(), *classify);
  }
  static std::string Text(const Value& v) { return value::ToText(v); }
  // Persons are counted from 1 in the order they are passed to Frame, so the second entry logs as
  // person 2.
  static std::string Person(std::int64_t id) { return Text(value::Int(id)); }

  std::shared_ptr<ClassifyComponent> classify;
};

TEST_F(ClassifierEventNodes, ClassifyWithEdgeRunsOnceWhenAnActionStartsAndOnceAfterItEnds) {
  // Input 3 is left at its default, which makes the node react to edges; the test without edges
  // sets it to false.
  testing::BuiltNodes nodes = Build(kClassify, {{2, value::Int(kBlink)}});
  ASSERT_TRUE(Start(true)) << bp->GetErrorMessage().value_or("");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "Classify 2"));
  Traces();
  const BlueNodePtr& n = nodes.at("n");

  // Only the second person blinks, so the trigger must name person 2. The open mouth of the first
  // is a type the node did not choose and must stay silent.
  Frame({{Action(kOpenMouth)}, {Action(kBlink)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnTrigger", Person(2))}));
  EXPECT_EQ(n->GetOutputByIndex(4), value::Bool(true));
  EXPECT_EQ(Text(n->GetOutputByIndex(2)), Text(Value(maths::vector2(0.4f, 0.4f))));
  for (int i = 0; i < 3; ++i) Frame({{Action(kOpenMouth)}, {Action(kBlink)}});
  EXPECT_TRUE(Traces().empty()) << "nothing while it lasts";

  // The second person is missing altogether, not just without the blink. The release still names
  // person 2, while both point outputs fall back to zero and the flag to false.
  Frame({{Action(kOpenMouth)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnRelease", Person(2))}));
  EXPECT_EQ(Text(n->GetOutputByIndex(2)), Text(Value(maths::vector2(0.0f))));
  EXPECT_EQ(Text(n->GetOutputByIndex(3)), Text(Value(maths::vector2(0.0f))));
  EXPECT_EQ(n->GetOutputByIndex(4), value::Bool(false));
  // The release must come once and not repeat while the blink stays away.
  Frame({{Action(kOpenMouth)}});
  EXPECT_TRUE(Traces().empty());
}

TEST_F(ClassifierEventNodes, ClassifyWithoutEdgeRunsEveryFrameForEachPerson) {
  Build(kClassify, {{2, value::Int(kBlink)}, {3, value::Bool(false)}});
  ASSERT_TRUE(Start());
  for (int i = 0; i < 2; ++i) {
    // Two persons with the same action give two triggers in one frame, in the order of the
    // persons. The second round gives them again, although nothing changed.
    Frame({{Action(kBlink)}, {Action(kBlink)}});
    EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnTrigger", Person(1)),
                                                  TraceLine("OnTrigger", Person(2))}));
  }
}

TEST_F(ClassifierEventNodes, AChosenTypeTheComponentStopsOfferingIsPrunedAtTheNextCompile) {
  testing::BuiltNodes nodes = Build(kClassify, {{2, value::Int(kBlink)}});
  auto node = std::dynamic_pointer_cast<Classify>(nodes.at("n"));
  ASSERT_TRUE(node->Compile());
  EXPECT_EQ(node->ChosenType(), value::Int(kBlink));
  EXPECT_EQ(node->OfferedCodes().size(),
            ClassifyComponent::GetFaceTypes().size() + ClassifyComponent::GetHandTypes().size());
  // The face types come before the hand types in the list of choices, with the blink as the first
  // of them.
  EXPECT_EQ(node->OfferedCodes().front(), kBlink);

  // Taking the expressions away does not touch the node yet. The compile inside Start rebuilds the
  // choices, no longer finds the blink among them and sets the choice to 0.
  classify->FaceExpression = false;
  ASSERT_TRUE(Start()) << bp->GetErrorMessage().value_or("");
  EXPECT_EQ(node->ChosenType(), value::Int(0));
  EXPECT_EQ(node->OfferedCodes().size(), ClassifyComponent::GetHandTypes().size());
  // The blink is still reported by the component, but with the choice at 0 the node no longer
  // listens for it.
  Frame({{Action(kBlink)}});
  EXPECT_TRUE(Traces().empty());
}

TEST_F(ClassifierEventNodes, EachNodeOwnsItsChoiceType) {
  testing::BuiltNodes first = Build(kClassify, {});
  auto a = std::dynamic_pointer_cast<Classify>(first.at("n"));
  auto b = std::dynamic_pointer_cast<Classify>(bp->AddBluePrintNode(Value(kClassify), 0, 0));
  // The choice type is made when the node is deserialized, so this has to run on both nodes before
  // their types can be compared.
  a->_OnDeserialize();
  b->_OnDeserialize();
  ASSERT_TRUE(a->myUnFixComboType && b->myUnFixComboType);
  EXPECT_NE(a->myUnFixComboType, b->myUnFixComboType);
  const auto& pinA = *a->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(2);
  // The node's own input 2 points at its own choice type, so filling the choices of one node
  // cannot change those another node shows.
  EXPECT_EQ(pinA.rtti, Value(a->myUnFixComboType));
  EXPECT_EQ(pinA.name, "eventType");
  EXPECT_NE(a->cls().Pins(blueprint_defined::PIN_DATA_INPUT).at(2)->rtti, pinA.rtti)
      << "the class keeps its own";
  // Only input 2 is replaced by a private copy; the other inputs go on sharing the pin info of the
  // class.
  EXPECT_EQ(a->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(3),
            a->cls().Pins(blueprint_defined::PIN_DATA_INPUT).at(3));
  // "Classify" keeps its choice type when rebuilt, "HandIndex" makes a fresh one.
  const value::ClassPtr kept = a->myUnFixComboType;
  a->_OnDeserialize();
  EXPECT_EQ(a->myUnFixComboType, kept);
  auto hand = std::dynamic_pointer_cast<HandIndex>(bp->AddBluePrintNode(Value(kHandIndex), 0, 0));
  hand->_OnDeserialize();
  const value::ClassPtr made = hand->myUnFixComboType;
  hand->_OnDeserialize();
  EXPECT_NE(hand->myUnFixComboType, made);
}

TEST_F(ClassifierEventNodes, ChecksOfTheComponentPin) {
  struct Case {
    const char* what;
    const char* path;
    bool linked;
    bool held;      // the reference holds the classifier
    bool released;  // which is released before the compile
    bool passes;
    std::string_view hint;
  };
  const Case cases[] = {
      {"Classify unlinked", kClassify, false, true, false, false, EHINT::PIN_1_EMPTY},
      {"HandIndex unlinked keeps the hint", kHandIndex, false, true, false, true, EHINT::PIN_1_EMPTY},
      {"Classify on an empty reference", kClassify, true, false, false, false, EHINT::NOT_LINK_TO_COMP},
      {"HandIndex on an empty reference", kHandIndex, true, false, false, false, EHINT::NOT_LINK_TO_COMP},
      {"Classify on a released one", kClassify, true, true, true, false, EHINT::COMP_LOST},
      {"HandIndex on a released one", kHandIndex, true, true, true, false, EHINT::COMP_LOST},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh blueprint for each case, so that nodes and links from the case before cannot take
    // part in the compile.
    NewBlueprint();
    testing::BuiltNodes nodes = Build(c.path, {{2, value::Int(kPalm)}}, c.linked);
    // Emptied after the link was made: the node is linked to a component reference, but the
    // reference holds nothing.
    if (c.linked && !c.held) nodes.at("ref")->rawset("comp", Value());
    std::shared_ptr<ClassifyComponent> doomed;
    if (c.released) {
      doomed = std::static_pointer_cast<ClassifyComponent>(
          scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(vision::CT_CV_CLASSIFY));
      // The reference is pointed at a second classifier, so the one of the fixture stays intact
      // for the remaining cases. `doomed` also keeps the released component from being destroyed
      // before the compile looks at it.
      nodes.at("ref")->rawset("comp", Value(doomed));
      doomed->Release();
    }
    const BlueNodePtr& n = nodes.at("n");
    EXPECT_EQ(n->_OnCompile(), c.passes);
    // An unlinked HandIndex passes and still leaves its hint behind, so a hint in compileResult
    // does not by itself mean that the compile failed.
    EXPECT_EQ(n->compileResult.value_or(""), c.hint);
    if (!c.linked) {
      // The graph set the palm as the choice; without a link there is nothing to choose from, and
      // the compile sets it back to 0.
      EXPECT_EQ(std::static_pointer_cast<ClassifyEventNode>(n)->ChosenType(), value::Int(0));
    }
  }
}

TEST_F(ClassifierEventNodes, APanelComponentLetsClassifyCompileUnlinkedAndIsListenedTo) {
  testing::BuiltNodes nodes = Build(kClassify, {{2, value::Int(kBlink)}}, false);
  auto node = std::dynamic_pointer_cast<Classify>(nodes.at("n"));
  // The component is given to the node itself instead of through a link. It fills the choices at
  // once and later serves as the source of the events.
  node->_SetComp(Value(classify));
  EXPECT_EQ(node->OfferedCodes().size(),
            ClassifyComponent::GetFaceTypes().size() + ClassifyComponent::GetHandTypes().size());
  // The filter lets only the "component" field through out of the two asked here; "uid" stays out.
  EXPECT_TRUE(Classify::ReflectFilterFtnOnPrefab(Value(), "component", Value()));
  EXPECT_FALSE(Classify::ReflectFilterFtnOnPrefab(Value(), "uid", Value()));
  ASSERT_TRUE(Start()) << bp->GetErrorMessage().value_or("");
  // No link leads to the classifier, so the trigger proves that the node listens to the component
  // it was given directly.
  Frame({{Action(kBlink)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnTrigger", Person(1))}));
  // Released, the panel's component fails the check.
  classify->Release();
  EXPECT_FALSE(node->_OnCompile());
  EXPECT_EQ(node->compileResult.value_or(""), EHINT::COMP_LOST);
}

TEST_F(ClassifierEventNodes, HandIndexListensForEveryHandTypeWhateverItsChoice) {
  // "eventType" holds an expression; "imageRatio" is never read.
  rt->Get<tamrixcore::Engine>().GetFramework().SetResolution({100.0f, 100.0f});
  testing::BuiltNodes nodes =
      Build(kHandIndex, {{2, value::Int(kBlink)}, {3, value::Bool(false)}, {4, value::Num(7.0)}}, true, 8);
  ASSERT_TRUE(Start(true)) << bp->GetErrorMessage().value_or("");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "HandIndex 2")) << "logged, not listened for";
  Traces();
  // The finger is not the chosen type, yet it must trigger: the node ignores the choice and
  // listens for hand actions.
  Frame({{Action(HandTracker::kIndexFinger)}});
  const BlueNodePtr& n = nodes.at("n");
  ASSERT_EQ(Traces().size(), 1u);
  EXPECT_NEAR(n->GetOutputByIndex(8).asNumber().value_or(0), 0.3, 1e-5);
  // The outputs are read again after the frame. The value is kept in a local because `point`
  // points into it. The expected y is not simply the finger's 45 / 100 = 0.45, so this output is
  // more than a scaled pixel position.
  const value::Value pointOutput = n->GetOutputByIndex(4);
  const maths::vector2* point = pointOutput.as<maths::vector2>();
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->y, 0.148f, 1e-5f);
  // The palm follows the finger's box (high, the scale kept); then the finger's release record runs
  // "OnRelease" with the same outputs.
  Frame({{Action(kPalm)}});
  // Read once the frame is over. Both lines must show this same text, so the release has not
  // changed the scale that the trigger logged just before.
  const std::string scale = Text(n->GetOutputByIndex(8));
  EXPECT_EQ(Traces(),
            (std::vector<std::string>{TraceLine("OnTrigger", scale), TraceLine("OnRelease", scale)}));
}

TEST_F(ClassifierEventNodes, HandIndexWithEdgeReleasesAtTheTenthFrameWithoutAFingerAndOnARelease) {
  rt->Get<tamrixcore::Engine>().GetFramework().SetResolution({100.0f, 100.0f});
  // Without literals input 3 keeps its default, so edges count here. The logged output 5 is the
  // flag that tells the two kinds of release apart.
  Build(kHandIndex, {}, true, 5);
  ASSERT_TRUE(Start());
  Frame({{Action(HandTracker::kIndexFinger)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnTrigger", Text(value::Bool(true)))}));
  // The finger lasts and would be silent by itself; the extra line comes from the palm, which is
  // new in this frame.
  Frame({{Action(HandTracker::kIndexFinger), Action(kPalm)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnTrigger", Text(value::Bool(true)))}))
      << "the palm is new: an edge, still high";
  // Eight frames with the palm alone give a single line, from the finger's release record. The
  // flag in it is still true because the outputs have not been cleared yet.
  for (int i = 0; i < 8; ++i) Frame({{Action(kPalm)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnRelease", Text(value::Bool(true)))}))
      << "the finger's release record, with the last outputs";
  // One more frame without the finger reaches the limit. This second release carries false, so the
  // outputs were updated before the exec output ran.
  Frame({{Action(kPalm)}});
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("OnRelease", Text(value::Bool(false)))}))
      << "the tenth full step without a finger";
  // The release at the limit happens once, and further frames without a finger stay silent.
  Frame({{Action(kPalm)}});
  EXPECT_TRUE(Traces().empty());
}

TEST_F(ClassifierEventNodes, TheEditorsLinkHooksFillOrEmptyTheChoices) {
  SetEditor(true);
  // With the hands off, the choices a link brings in must be the face types alone.
  classify->HandClassify = false;
  auto doomed = std::static_pointer_cast<ClassifyComponent>(
      scene->CreateNode(tamrixcore::CT_NODE)->CreateComponent(vision::CT_CV_CLASSIFY));
  BlueNodePtr live = bp->CreateCompRefNode(Value(classify), 0, 0);
  BlueNodePtr lost = bp->CreateCompRefNode(Value(doomed), 0, 0);
  // Released only after the reference to it exists, so the link leads to a proper reference whose
  // component is lost.
  doomed->Release();
  BlueNodePtr other = bp->AddBluePrintNode(Value(testing::kCountPath), 0, 0);
  struct Case {
    const char* path;
    const char* label;
  };
  for (const Case& c : {Case{kClassify, "[Classify]"}, Case{kHandIndex, "[HandIndex]"}}) {
    SCOPED_TRACE(c.path);
    auto node = std::dynamic_pointer_cast<ClassifyEventNode>(bp->AddBluePrintNode(Value(c.path), 0, 0));
    node->EditorCreate();
    const value::TablePtr pin = InputPin(*node, 1);
    // Chosen before linking, so the check below can tell a choice that was reset from one that was
    // never made.
    node->SetChosenType(kBlink);

    // The hooks are called directly with the pin and the other node; no link is made in the graph
    // itself.
    node->Linked(pin, live, nullptr);
    EXPECT_EQ(node->OfferedCodes().size(), ClassifyComponent::GetFaceTypes().size()) << "expressions only";
    EXPECT_EQ(node->ChosenType(), value::Int(0)) << "a new link chooses nothing";

    // Starts an empty log, so that the errors checked below come from the two bad links of this
    // node and not from the round before.
    log.Clear();
    node->Linked(pin, lost, nullptr);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, EHINT::COMP_LOST));
    node->Linked(pin, other, nullptr);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, EHINT::NOT_LINK_TO_COMP));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string(c.label) + " error " +
                                                           std::to_string(other->GetFunctionType()) + ","));
    // Neither bad link touches the choices: the face types brought in by the live reference are
    // still offered.
    EXPECT_EQ(node->OfferedCodes().size(), ClassifyComponent::GetFaceTypes().size()) << "left as they were";

    node->SetChosenType(kBlink);
    // Neither node has a component of its own here, so removing the link leaves no source, and
    // both the choices and the chosen type are cleared.
    node->unLinked(pin);
    EXPECT_TRUE(node->OfferedCodes().empty());
    EXPECT_EQ(node->ChosenType(), value::Int(0));
  }
  SetEditor(false);
}

TEST_F(ClassifierEventNodes, AClassifyWithALivePanelComponentKeepsItsChoicesWhenUnlinked) {
  SetEditor(true);
  auto node = std::dynamic_pointer_cast<Classify>(bp->AddBluePrintNode(Value(kClassify), 0, 0));
  node->EditorCreate();
  // With a component of its own the node has a second source of choices, which unlinking does not
  // take away. The same call without it empties the list in the test above.
  node->_SetComp(Value(classify));
  node->SetChosenType(kBlink);
  node->unLinked(InputPin(*node, 1));
  EXPECT_EQ(node->ChosenType(), value::Int(kBlink));
  EXPECT_FALSE(node->OfferedCodes().empty());
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
