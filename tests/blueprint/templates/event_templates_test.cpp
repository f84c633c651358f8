/*
 * Runs the overlap and recognition templates through small subclasses in a real blueprint graph. A
 * component is linked to data input 1, events are pushed under that component's static id, and
 * counting nodes on the exec outputs show how often the template fired. Links and literals are set
 * before Start, which compiles and runs the graph, and events are pushed after it. The later tests
 * skip Start and call the compile hooks directly, or change links in editor mode, to check the
 * hints.
 */
#include <gtest/gtest.h>

#include "blueprint/core/markers.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/templates/overlay_base.h"
#include "blueprint/templates/recognition_base.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/global_flags.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/vision/recognition_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// A component node: holds `comp` and answers it as its output.
class ComponentRef : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  Value GetOutputByIndex(std::int64_t) const override { return get("comp"); }
};

// Smallest overlap template: the event type decides which events reach it, and the returned list
// decides whether it fires. An empty list means no trigger, while a list holding an absent value
// still counts as a result.
class BeginOverlap : public OverLayBase {
 public:
  std::string_view _GetType() const override {
    return blueprint_defined::Event::CollisionEvent::BeginOverlay;
  }
  // Input 1 is linked to the component, but during an event its slot carries the pushed record,
  // which is why it is read as a table with otherNode.
  value::Values _OnUpdate(const value::Values& args) override {
    if (!Overlaps(InputAt(args, 1))) return {};
    return {InputAt(args, 1).asTable()->rawget("otherNode")};
  }
};

// Supplies just the detection type. Picking the face, edge handling and release all come from
// RecognitionBase.
class FaceResult : public RecognitionBase {
 public:
  std::int64_t _GetType() const override { return vision::RecognitionComponent::cvFace; }
};

// Registers the node classes again for every test, because each test has its own runtime. The
// classes must be registered before Node can create them by name.
class EventTemplates : public GraphTest {
 protected:
  EventTemplates() {
    host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
    BlueNodeClassPtr ref = BlueNodeClass::Define<ComponentRef>();
    ref->nodeType = blueprint_defined::COMPONENT_NODE;
    ref->RegisterOutput(1, Value(core::types::ScriptTypes().AnyType), "component");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.component_ref", ref);
    BlueNodeClassPtr overlap = BlueNodeClass::Define<BeginOverlap>();
    OverLayBase::DeclareTemplate(*overlap, rt->Get<BlueMarkers>());
    overlap->RegisterOutput(1, Value(core::types::ScriptTypes().AnyType), "other node");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.begin_overlap", overlap);
    BlueNodeClassPtr face = BlueNodeClass::Define<FaceResult>();
    RecognitionBase::DeclareTemplate(*face, rt->Get<BlueMarkers>());
    face->RegisterOutput(1, Value(core::types::ScriptTypes().AnyType), "result");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.face", face);
    Declare("count", [](BlueNodeClass& k) { k.RegisterExecInput(1, "in"); });
  }
  BlueNodePtr Node(const std::string& name) {
    return bp->AddBluePrintNode(Value("tests.nodes." + name), 0, 0);
  }
  // A component node holding `component`, linked to data input 1 of `node`.
  BlueNodePtr LinkComponent(const BlueNodePtr& node, const Value& component) {
    BlueNodePtr ref = Node("component_ref");
    // With an absent component, comp stays unset and the node answers nothing. The link still
    // exists, which gives the compile hints their "linked, but not to a component" case.
    if (!component.isAbsent()) ref->rawset("comp", component);
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(ref->outputs, 1), PinUid(node->inputs, 1)));
    return ref;
  }
  // Follows one exec output with a probe whose runs field tells how many times that output was
  // taken.
  std::shared_ptr<ProbeNode> Counter(const BlueNodePtr& from, std::int64_t output) {
    auto counter = std::dynamic_pointer_cast<ProbeNode>(Node("count"));
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(from->execOutputs, output), PinUid(counter->execInputs, 1)));
    return counter;
  }
  // The source has to equal the component's static id and the type has to equal the node's
  // _GetType for the event to reach the template.
  void Push(const std::string& source, const Value& type, const Value& params) {
    rt->Get<blueprint_events::EventDispatcher>().PushEvent({Value(source), type, params});
  }
  void Start() {
    bp->Awake();
    // A failed assertion leaves Start alone; the calling test still carries on after it.
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->Update(0.1);
  }

  tamrixcore::NodePtr host;
};

TEST_F(EventTemplates, AnOverlapFiresForTheNamesItsPatternFinds) {
  auto body = std::make_shared<tamrixcore::RigidBodyComponent>(host);
  body->SetStaticID("body-1");
  BlueNodePtr overlap = Node("begin_overlap");
  LinkComponent(overlap, Value(body));
  // Input 2 is the name pattern. The anchor matters: "^ball" finds ball_1 but not a_ball.
  bp->SetInputPinLiteral(PinUid(overlap->inputs, 2), Value("^ball"));
  auto fired = Counter(overlap, OverLayBase::TRIGGER);
  Start();
  auto params = [](const char* name) {
    value::TablePtr record = value::Table::Make();
    record->rawset("otherName", Value(name));
    record->rawset("otherNode", Value(name));
    return Value(record);
  };
  const Value begin(blueprint_defined::Event::CollisionEvent::BeginOverlay);
  Push("body-1", begin, params("ball_1"));
  // Checked before the next push, because an event that does not match empties outputResults.
  EXPECT_EQ(overlap->outputResults, value::Values{Value("ball_1")});
  Push("body-1", begin, params("a_ball"));
  // ball_2 would match the pattern, so it is the event type that keeps this one out. The run count
  // stays at 1 and the outputs stay empty.
  Push("body-1", Value(blueprint_defined::Event::CollisionEvent::EndOverlay), params("ball_2"));
  EXPECT_EQ(fired->runs, 1);
  EXPECT_TRUE(overlap->outputResults.empty());
}

TEST_F(EventTemplates, AnEmptyPatternOrTheNoChoiceMarkFiresForEveryBody) {
  auto body = std::make_shared<tamrixcore::RigidBodyComponent>(host);
  body->SetStaticID("body-2");
  BlueNodePtr overlap = Node("begin_overlap");
  LinkComponent(overlap, Value(body));
  bp->SetInputPinLiteral(PinUid(overlap->inputs, 2), Value(blueprint_defined::EMPTY_STRING));
  auto fired = Counter(overlap, OverLayBase::TRIGGER);
  Start();
  // The record has no otherNode, so the template returns one absent value, and that is enough to
  // fire.
  value::TablePtr record = value::Table::Make();
  record->rawset("otherName", Value("anything"));
  Push("body-2", Value(blueprint_defined::Event::CollisionEvent::BeginOverlay), Value(record));
  EXPECT_EQ(fired->runs, 1);
  EXPECT_EQ(std::static_pointer_cast<OverLayBase>(overlap)->regexString, "");
}

TEST_F(EventTemplates, ARecordWithoutAPatternReadsAsTheEmptyOne) {
  BlueNodePtr overlap = Node("begin_overlap");
  // Removes the literal behind the pin's back, then calls the load hook by hand. The hook logs an
  // error and writes an empty pattern into the pin.
  overlap->inputs->rawget(2).asTable()->rawset("literal", Value());
  overlap->_OnDeserialize();
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "OverLayBase empty ......."));
  EXPECT_EQ(overlap->inputs->rawget(2).asTable()->rawget("literal"), Value(""));
}

// Pushes the recognition results of `frames` frames with the face present, then one without.
void FaceFrames(const std::function<void(const Value&)>& push, int frames) {
  for (int i = 0; i < frames; ++i) {
    value::TablePtr faces = value::Table::Make();
    faces->rawset(1, Value(value::Table::Make()));
    push(Value(faces));
  }
  // An absent value instead of a list means that no face is present, which is what sets off the
  // release.
  push(Value());
}

TEST_F(EventTemplates, RecognitionFiresPerFrameOrOnAppearanceAndReleasesOnce) {
  for (const bool edge : {false, true}) {
    // A new blueprint and a different static id for each pass keep the counts of the two modes
    // apart.
    bp = BluePrint::Make();
    auto face = std::make_shared<vision::RecognitionComponent>(host);
    face->SetStaticID(edge ? "face-edge" : "face-each");
    BlueNodePtr node = Node("face");
    LinkComponent(node, Value(face));
    // Input 3 switches edge mode. Five frames with a face give 5 triggers when it is off and 1
    // when it is on; the closing empty frame gives one release either way.
    bp->SetInputPinLiteral(PinUid(node->inputs, 3), value::Bool(edge));
    auto triggered = Counter(node, RecognitionBase::TRIGGER);
    auto released = Counter(node, RecognitionBase::RELEASE);
    Start();
    FaceFrames(
        [&](const Value& list) {
          Push(face->GetStaticID(), value::Int(vision::RecognitionComponent::cvFace), list);
        },
        5);
    EXPECT_EQ(triggered->runs, edge ? 1 : 5) << "isEdge " << edge;
    EXPECT_EQ(released->runs, 1) << "isEdge " << edge;
  }
}

TEST_F(EventTemplates, RecognitionFollowsTheChosenFaceOnly) {
  auto face = std::make_shared<vision::RecognitionComponent>(host);
  face->SetStaticID("face-2");
  BlueNodePtr node = Node("face");
  LinkComponent(node, Value(face));
  // Input 2 chooses the face by its 1-based place in the list. With 2 chosen, a list of one entry
  // does not fire; once the same table gains a second entry, it fires and outputs that entry.
  bp->SetInputPinLiteral(PinUid(node->inputs, 2), value::Int(2));
  auto triggered = Counter(node, RecognitionBase::TRIGGER);
  Start();
  value::TablePtr one = value::Table::Make();
  one->rawset(1, Value("first"));
  Push("face-2", value::Int(vision::RecognitionComponent::cvFace), Value(one));
  EXPECT_EQ(triggered->runs, 0);
  one->rawset(2, Value("second"));
  Push("face-2", value::Int(vision::RecognitionComponent::cvFace), Value(one));
  EXPECT_EQ(triggered->runs, 1);
  EXPECT_EQ(node->outputResults, value::Values{Value("second")});
}

TEST_F(EventTemplates, CompileHintsOfTheEventTemplates) {
  auto enabled = std::make_shared<vision::RecognitionComponent>(host);
  auto other = std::make_shared<vision::RecognitionComponent>(host);
  // Detecting another type leaves cvFace off, so the face node reports NOT_ENABLE. The enabled
  // component keeps its default types and compiles.
  other->SetDetectTypes(vision::RecognitionComponent::cvIrisDetection);
  auto gone = std::make_shared<vision::RecognitionComponent>(host);
  // The shared pointer still holds the object after Release, so COMP_LOST comes from its released
  // state and not from a null pointer.
  gone->Release();
  struct Row {
    const char* node;
    int link;  // 0 none, 1 a node holding `comp`, 2 a component node holding nothing
    Value comp;
    std::string_view hint;  // empty: compiles
    // Sets apart the unlinked overlap node, which reports PIN_1_EMPTY yet compiles, from the
    // unlinked face node, which fails with the same hint.
    bool hintOnly = false;  // compiles with the hint
  };
  const Row rows[] = {
      {"face", 0, {}, blueprint_defined::EHINT::PIN_1_EMPTY},
      {"face", 2, {}, blueprint_defined::EHINT::NOT_LINK_TO_COMP},
      {"face", 1, Value(gone), blueprint_defined::EHINT::COMP_LOST},
      {"face", 1, Value(other), blueprint_defined::EHINT::NOT_ENABLE},
      {"face", 1, Value(enabled), {}},
      {"begin_overlap", 0, {}, blueprint_defined::EHINT::PIN_1_EMPTY, true},
      {"begin_overlap", 2, {}, blueprint_defined::EHINT::NOT_LINK_TO_COMP},
      {"begin_overlap", 1, Value(gone), blueprint_defined::EHINT::COMP_LOST},
  };
  for (const Row& row : rows) {
    bp = BluePrint::Make();
    BlueNodePtr node = Node(row.node);
    if (row.link != 0) LinkComponent(node, row.comp);
    EXPECT_EQ(node->_OnCompile(), row.hint.empty() || row.hintOnly) << row.node << " " << row.hint;
    EXPECT_EQ(node->compileResult.value_or(""), std::string(row.hint)) << row.node;
  }
}

TEST_F(EventTemplates, TheStoredComponentReplacesTheLinkAndTheSelfMarker) {
  auto face = std::make_shared<vision::RecognitionComponent>(host);
  face->SetStaticID("face-member");
  auto node = std::static_pointer_cast<RecognitionBase>(Node("face"));
  // Nothing is linked to input 1 here: the stored component alone lets the node compile. After its
  // release, both compile checks turn false.
  node->component = Value(face);
  EXPECT_TRUE(node->_OnCompile());
  value::TablePtr pin = node->inputs->rawget(1).asTable();
  EXPECT_TRUE(node->LiteralMismatchOnCompile(*pin, node->GetPinInfoByPin(*pin)));
  face->Release();
  EXPECT_FALSE(node->_OnCompile());
  EXPECT_EQ(node->compileResult, std::string(blueprint_defined::EHINT::COMP_LOST));
  EXPECT_FALSE(node->LiteralMismatchOnCompile(*pin, node->GetPinInfoByPin(*pin)));
}

TEST_F(EventTemplates, EditorLinksReportTheirHints) {
  // The flag has to be on before the link is made, since the hints are expected in the log from
  // linking and unlinking, with no compile call.
  SetEditor(true);
  auto other = std::make_shared<vision::RecognitionComponent>(host);
  other->SetDetectTypes(vision::RecognitionComponent::cvIrisDetection);
  BlueNodePtr node = Node("face");
  BlueNodePtr ref = LinkComponent(node, Value(other));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string(blueprint_defined::EHINT::NOT_ENABLE)));
  // The link's uid is read from the pin's first link record while the link still exists; deleting
  // it then logs the empty pin hint.
  value::TablePtr link = node->inputs->rawget(1).asTable()->rawget("links").asTable()->rawget(1).asTable();
  bp->DeleteBlueLink(link->rawget("linkUid").asInteger().value_or(0));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, std::string(blueprint_defined::EHINT::PIN_1_EMPTY)));
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
