/*
 * Checks the nodes that call a function, an event or a dispatcher, with `bp` acting as both caller
 * and target class. A call node takes its inputs from the class declaration: the target first,
 * then the parameters, so argument n is input n + 1. When parameters change, the pins stay as they
 * are until SyncEd, and compiling in between fails with a reason. At run time _OnUpdate gets the
 * target, or a list of targets, followed by the arguments.
 */
#include "blueprint/members/func_call_node.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// In the editor: the blueprint is the class "Blue_cls"; its custom event `handler` has two parameters
// that a reader node reads while the event's chain runs.
class CallNodeTest : public GraphTest {
 protected:
  // The editor is on and the class declared before the event is made, so that the event is in the
  // declaration from which the call nodes take their pins.
  CallNodeTest() {
    SetEditor(true);
    DeclareClass(bp, "Blue_cls", "Cls");
    handler = std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "handler"));
    handler->AddArgumentEd();
    handler->AddArgumentEd();
    reader = AddReader();
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(handler->outputs, 2), PinUid(reader->inputs, 1)));
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(handler->outputs, 3), PinUid(reader->inputs, 2)));
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(handler->execOutputs, 1), PinUid(reader->execInputs, 1)));
  }
  ~CallNodeTest() override { SetEditor(false); }
  // The values go by position: kind, class id, function uid, library uid, event id, dispatcher id.
  // The two left empty here matter for function calls only.
  std::shared_ptr<FuncCallNode> Call(std::int64_t kind, Value clsId, Value eventId, Value dispatcherId = {}) {
    return std::dynamic_pointer_cast<FuncCallNode>(
        bp->CreateCallFtnNode(0, 0, {value::Int(kind), clsId, {}, {}, eventId, dispatcherId}));
  }
  std::shared_ptr<FuncCallNode> EventCall() {
    return Call(blueprint_defined::FuncType::EVENT, Value("Blue_cls"), value::Int(handler->uid));
  }
  // Call this after the last edit: with the editor on, an editing operation such as linking pins
  // stops the blueprint again.
  void Start() {
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    bp->isFirstUpdate = false;
  }
  static std::vector<std::string> InputNames(const FuncCallNode& node) {
    std::vector<std::string> names;
    for (const auto& [argId, info] : node.PinInfos(blueprint_defined::PIN_DATA_INPUT))
      names.push_back(info->name);
    return names;
  }

  std::shared_ptr<CustomEventNode> handler;
  std::shared_ptr<ProbeNode> reader;
};

TEST_F(CallNodeTest, TheNodeKeepsTheIdsItsKindNeeds) {
  // All ids are passed for every kind, and the node has to keep just its own: class, function and
  // event for LOCAL; function, library and event for GLOBAL; class and event for EVENT; class and
  // dispatcher for DISPATCHER.
  const Value cl("Blue_cls"), ftn = value::Int(7), lib = value::Int(8), ev = value::Int(handler->uid),
                              disp = value::Int(10);
  struct Case {
    std::int64_t kind, nodeType;
    Value clsId, ftnUid, libUid, eventId, dispId;
  } cases[] = {
      {blueprint_defined::FuncType::LOCAL, blueprint_defined::FUNCTION_CALL_NODE, cl, ftn, {}, ev, {}},
      {blueprint_defined::FuncType::GLOBAL, blueprint_defined::GLOBAL_CALL_NODE, {}, ftn, lib, ev, {}},
      {blueprint_defined::FuncType::EVENT, blueprint_defined::EVENT_CALL_NODE, cl, {}, {}, ev, {}},
      {blueprint_defined::FuncType::DISPATCHER,
       blueprint_defined::DISPATCHER_CALL_NODE,
       cl,
       {},
       {},
       {},
       disp}};
  for (const Case& each : cases) {
    auto node = std::dynamic_pointer_cast<FuncCallNode>(
        bp->CreateCallFtnNode(0, 0, {value::Int(each.kind), cl, ftn, lib, ev, disp}));
    ASSERT_TRUE(node) << "kind " << each.kind;
    EXPECT_EQ(node->GetFunctionType(), each.nodeType);
    EXPECT_EQ((value::Values{node->_clsId, node->ftnUid, node->libUid, node->eventId, node->dispId}),
              (value::Values{each.clsId, each.ftnUid, each.libUid, each.eventId, each.dispId}))
        << "kind " << each.kind;
    EXPECT_FALSE(node->IsAllowDuplicate());
  }
  EXPECT_EQ(testing::ErrorOf([&] {
              bp->CreateCallFtnNode(0, 0, {value::Int(99), cl, ftn, lib, ev, disp});
            }),
            "CreateCallFtnNode nil");
}

TEST_F(CallNodeTest, AnEventCallTakesItsPinsFromTheClassDeclaration) {
  auto call = EventCall();
  ASSERT_TRUE(call);
  EXPECT_EQ(call->GetDisplayName(), "Call Event handler");
  EXPECT_EQ(call->CalledEventName(), *handler->GetEventName());
  EXPECT_EQ(InputNames(*call), (std::vector<std::string>{"class", "New Param 1", "New Param 2"}));
  EXPECT_EQ(call->outputs->length(), 0);
  EXPECT_EQ(call->execInputs->length(), 1);
  // Input k + 1 holds the uid of parameter k, so each pin is tied to its parameter and not just to
  // a position.
  for (std::int64_t k = 1; k <= 2; ++k)
    EXPECT_EQ(Pin(call->inputs, k + 1)->rawget("argUid"),
              value::Int(ParamAt(*handler->GetInputInfo(), k)->GetArgUid()));
  // The target takes an array and a parameter does not, which lets one call reach several
  // blueprints.
  EXPECT_TRUE(call->IsInputArrayCompatible(*call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)));
  EXPECT_FALSE(call->IsInputArrayCompatible(*call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(2)));
  EXPECT_TRUE(call->_OnCompile()) << call->compileResult.value_or("");
}

TEST_F(CallNodeTest, ANodeReadBackKeepsItsStoredNameAndPins) {
  auto call = EventCall();
  auto loaded = std::dynamic_pointer_cast<FuncCallNode>(call->cls().New(bp));
  // These stored members are all the new node is given; its name, event name, kind and input infos
  // have to be right after _OnDeserialize.
  for (const char* member : {"uid", "_clsId", "ftnType", "eventId", "refName", "inputsInfo", "inputs",
                             "execInputs", "execOutputs"})
    loaded->rawset(member, call->rawget(member));
  loaded->_OnDeserialize();
  EXPECT_EQ(loaded->GetDisplayName(), "Call Event handler");
  EXPECT_EQ(loaded->CalledEventName(), *handler->GetEventName());
  EXPECT_EQ(loaded->GetFunctionType(), blueprint_defined::EVENT_CALL_NODE);
  EXPECT_EQ(InputNames(*loaded), (std::vector<std::string>{"class", "New Param 1", "New Param 2"}));
  auto broken = std::dynamic_pointer_cast<FuncCallNode>(call->cls().New(bp));
  broken->rawset("ftnType", value::Int(9));
  EXPECT_EQ(testing::ErrorOf([&] { broken->_OnDeserialize(); }), "_UpdateNodeType not match, ftnType = 9");
}

TEST_F(CallNodeTest, AnEventCallRaisesTheEventOnEveryTargetWithItsArgumentsInOrder) {
  auto call = EventCall();
  Start();
  call->_OnUpdate({Value(bp), Value("a"), value::Num(2)});
  EXPECT_EQ(reader->runs, 1);
  EXPECT_EQ(reader->seen, (value::Values{Value("a"), value::Num(2)}));
  // The list names `bp` twice with an absent entry between: the gap is skipped and the repeat
  // raises the event again, so runs goes from 1 to 3. Only one argument is given, and the second
  // parameter is seen as absent, not as the 2 of the call before.
  call->_OnUpdate({Value(value::Table::List({Value(bp), Value(), Value(bp)})), Value("b")});
  EXPECT_EQ(reader->runs, 3) << "once per blueprint of the list";
  EXPECT_EQ(reader->seen, (value::Values{Value("b"), Value()}));
  EXPECT_FALSE(bp->_isExecutingCustomEvent) << "the run label is cleared after the call";
}

TEST_F(CallNodeTest, ACompiledCallWithTheDefaultTargetRaisesTheEventOfItsOwnBlueprint) {
  auto trigger = std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "trigger"));
  auto call = EventCall();
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(trigger->execOutputs, 1), PinUid(call->execInputs, 1)));
  // Input 2 is the first parameter and takes a literal. Input 1, the target, is neither linked nor
  // set, so the call falls back to its default.
  ASSERT_TRUE(bp->SetInputPinLiteral(PinUid(call->inputs, 2), Value(maths::vector3(1, 2, 3))).truthy());
  // The blueprint hosted on a scene node, as its Target default names it.
  auto host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  auto component = std::dynamic_pointer_cast<tamrixcore::BlueprintComponent>(
      host->CreateComponent(tamrixcore::CT_BLUEPRINT));
  // The default target leads from THIS to the scene node and on to the blueprint instance it
  // hosts, so both have to be in place before the call runs.
  component->AddInstance("bp", Value(bp));
  bp->rawset(blueprint_defined::THIS, Value(host));
  Start();
  ASSERT_TRUE(bp->CallEntry(*trigger->GetEventName(), Value(value::Table::Make())));
  EXPECT_EQ(reader->runs, 1);
  EXPECT_EQ(reader->seen.at(0), Value(maths::vector3(1, 2, 3)));
  // As the scene's end does: the host's components let go of their instances and the blueprint stops
  // (its nodes let go of the values they pulled, the blueprint among them).
  host->Release();
  bp->Stop();
}

TEST_F(CallNodeTest, ADispatcherCallDispatchesItsArgumentsToTheBoundEvents) {
  const std::int64_t dispatcherId = bp->CreateEventDispatcherEd();
  BlueEventDispatcherPtr dispatcher = bp->GetEventDispatcherByUid(dispatcherId);
  // The dispatcher has one parameter and the handler two, so a dispatch with 2.5 leaves the
  // handler's second parameter absent.
  dispatcher->AddArgumentEd();
  auto call = Call(blueprint_defined::FuncType::DISPATCHER, Value("Blue_cls"), {}, value::Int(dispatcherId));
  EXPECT_EQ(call->GetDisplayName(), "Call Dispatcher " + dispatcher->GetName());
  EXPECT_EQ(InputNames(*call), (std::vector<std::string>{"class", "New Param 1"}));
  Start();
  dispatcher->AddDelegate(handler);
  call->_OnUpdate({Value(bp), value::Num(2.5)});
  EXPECT_EQ(reader->seen, (value::Values{value::Num(2.5), Value()}));
}

TEST_F(CallNodeTest, TheNodeFollowsItsEventWhenItsBlueprintSynchronises) {
  auto call = EventCall();
  // The declaration now has three parameters while the call still has pins for two, which the
  // compile reports until SyncEd adds the missing one as input 4, behind the target.
  handler->AddArgumentEd();
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_EQ(call->compileResult, "parameter is add, open and check it");
  bp->SyncEd();
  EXPECT_EQ(InputNames(*call),
            (std::vector<std::string>{"class", "New Param 1", "New Param 2", "New Param 3"}));
  EXPECT_NE(call->modifyMessage.value_or("").find("pin[in][4] New Param 3 is add"), std::string::npos);
  EXPECT_TRUE(call->_OnCompile());

  // Input 2 is parameter 1, removed next. Its uid is read now because the pin is gone once the
  // blueprint has synchronised.
  const std::int64_t removedPin = PinUid(call->inputs, 2);
  handler->RemoveArgumentEd(1);
  EXPECT_EQ(call->inputs->length(), 4) << "the pins wait for the synchronisation";
  EXPECT_EQ(call->compileResult, std::nullopt);
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_EQ(call->compileResult, "parameter is deleted, open and check it");
  // One SyncEd takes over both the removal and the rename: the remaining inputs close up to 1, 2,
  // 3 and the display name follows.
  handler->_SetName("hit");
  bp->SyncEd();
  EXPECT_EQ(InputNames(*call), (std::vector<std::string>{"class", "New Param 2", "New Param 3"}));
  EXPECT_FALSE(bp->bluePrintAllList.contains(removedPin)) << "the removed pin left the graph";
  for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(Pin(call->inputs, i)->rawget("argId"), value::Int(i));
  EXPECT_EQ(call->GetDisplayName(), "Call Event hit");
  EXPECT_TRUE(call->_OnCompile()) << call->compileResult.value_or("");

  // A deletion needs no SyncEd to show: the call fails at once, and its reason quotes the last
  // name, "hit".
  bp->DeleteBlueNode(handler->uid);
  EXPECT_EQ(call->FailReason(), "hit is deleted");
  EXPECT_FALSE(call->_OnCompile());
  EXPECT_EQ(call->compileResult, "custom event hit is deleted in class Cls, open and check it");
}

TEST_F(CallNodeTest, TheCallNodesOfMemberFunctionsAreSynchronisedWithTheirBlueprint) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  // The call sits in the function's own graph, while SyncEd is called on the blueprint; four
  // inputs, the target and three parameters, show that it was reached.
  auto call = std::dynamic_pointer_cast<FuncCallNode>(
      function->CreateCallFtnNode(0, 0,
                                  {value::Int(blueprint_defined::FuncType::EVENT),
                                   Value("Blue_cls"),
                                   {},
                                   {},
                                   value::Int(handler->uid),
                                   {}}));
  ASSERT_TRUE(call);
  handler->AddArgumentEd();
  bp->SyncEd();
  EXPECT_EQ(call->inputs->length(), 4);
  EXPECT_TRUE(call->_OnCompile());
}

TEST_F(CallNodeTest, ACallWithoutAUsableClassOrIdHasItsExecPinsOnly) {
  // The cases are an absent class id, an absent event id, a class id that is the number 0, an
  // absent dispatcher id, and a class that is not declared. In each the node is still made, with
  // no data inputs, and the reason is both kept and logged.
  struct Case {
    std::int64_t kind;
    Value clsId, eventId, dispatcherId;
    std::string failure;
  } cases[] = {
      {blueprint_defined::FuncType::EVENT, {}, value::Int(1), {}, "Class id is invalid [Event]"},
      {blueprint_defined::FuncType::EVENT, Value("Blue_cls"), {}, {}, "Event id is invalid"},
      {blueprint_defined::FuncType::DISPATCHER,
       value::Int(0),
       {},
       value::Int(1),
       "Class id is invalid [Dispatcher]"},
      {blueprint_defined::FuncType::DISPATCHER, Value("Blue_cls"), {}, {}, "Dispatcher id is invalid"},
      {blueprint_defined::FuncType::DISPATCHER,
       Value("Blue_gone"),
       {},
       value::Int(1),
       "prefab/blueprint is deleted"}};
  for (const Case& each : cases) {
    auto call = Call(each.kind, each.clsId, each.eventId, each.dispatcherId);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->FailReason(), each.failure);
    EXPECT_TRUE(log.Contains(each.failure));
    EXPECT_EQ(call->inputs->length(), 0);
    EXPECT_EQ(call->execOutputs->length(), 1);
  }
}

TEST_F(CallNodeTest, AClassIdChangeRetypesTheTarget) {
  auto call = EventCall();
  // The type of the target input names the class id, so it has to change with _clsId; otherwise
  // the pin would still ask for the old class.
  bp->ClsIdChgEd("Blue_cls", "Blue_new");
  EXPECT_EQ(call->_clsId, Value("Blue_new"));
  EXPECT_EQ(Rtti().GetRealTypeName(call->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->rtti),
            "Blue_new");
}

}  // namespace
}  // namespace glimmora::blueprint
