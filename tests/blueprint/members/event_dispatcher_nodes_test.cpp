/*
 * Checks the bind, unbind and unbind-all nodes together with the dispatcher they act on. `bp`
 * holds the events and the binding nodes, while the dispatcher usually belongs to a separate
 * target blueprint. A test runs a binding node by hand on a target, calls Dispatch there, and
 * reads from the counting steps behind the events which of them were raised. A second fixture
 * turns the editor on and checks that the nodes follow the declaration of the dispatcher's class.
 */
#include <gtest/gtest.h>

#include "blueprint/core/builtin_types.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/dispatcher_nodes.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// A blueprint whose custom event `handler` runs a counting step; targets with one dispatcher each.
class DispatcherTest : public GraphTest {
 protected:
  DispatcherTest() {
    Declare("count", [](BlueNodeClass& k) { k.RegisterExecInput(1, "in"); });
    handler = Event();
  }
  // Makes an event followed by its own counting step. Without an argument the step goes to the
  // member `count`; with one it goes to the caller's pointer, and `count` keeps watching
  // `handler`. It checks with EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  std::shared_ptr<CustomEventNode> Event(std::shared_ptr<ProbeNode>* counter = nullptr) {
    auto node = std::dynamic_pointer_cast<CustomEventNode>(bp->CreateCustomEventNodeEd(0, 0, "handler"));
    auto step = Add("count");
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(node->execOutputs, 1), PinUid(step->execInputs, 1)));
    (counter ? *counter : count) = step;
    return node;
  }
  // Build events and their links before calling this; the binding nodes may come later, as the
  // tests run them by hand.
  void Start() {
    ASSERT_TRUE(bp->CompileCode());
    bp->Run();
    bp->isFirstUpdate = false;
  }
  // Also stores the dispatcher's uid in `dispatcherId`, which Node() reads, so a target comes
  // before the nodes that use it. With several targets the last uid stands; the list test uses
  // that one uid for all three.
  std::shared_ptr<BluePrint> Target() {
    auto target = BluePrint::Make();
    dispatcherId = target->CreateEventDispatcherEd();
    return target;
  }
  std::shared_ptr<DispatcherBindingNode> Node(std::string_view path, const std::string& clsId = "Blue_cls") {
    auto node = std::dynamic_pointer_cast<DispatcherBindingNode>(
        bp->AddBluePrintNodeEd(Value(path), 0, 0, {Value(clsId), value::Int(dispatcherId)}));
    EXPECT_TRUE(node);
    return node;
  }
  // Runs a binding node on a target, with `event` on its Event input.
  void RunOn(DispatcherBindingNode& node, const Value& target, const BlueNodePtr& event) {
    // Links input 2, Event, to output 1 of the event, its delegate. Unbind all has no such input,
    // so its caller passes null and the step is skipped.
    if (event) node.SetDependencyInputsNode(2, event, 1);
    node._OnUpdate({target});
  }

  std::shared_ptr<CustomEventNode> handler;
  std::shared_ptr<ProbeNode> count;
  std::int64_t dispatcherId = 0;
};

TEST_F(DispatcherTest, BindingTwiceCallsTheEventOnce) {
  Start();
  auto target = Target();
  auto bind = Node(kBindDispatcherPath);
  RunOn(*bind, Value(target), handler);
  RunOn(*bind, Value(target), handler);
  target->GetEventDispatcherByUid(dispatcherId)->Dispatch({});
  EXPECT_EQ(count->runs, 1);
}

TEST_F(DispatcherTest, UnbindingRemovesOneAndUnbindAllRemovesEvery) {
  std::shared_ptr<ProbeNode> secondCount;
  auto second = Event(&secondCount);
  Start();
  auto target = Target();
  BlueEventDispatcherPtr dispatcher = target->GetEventDispatcherByUid(dispatcherId);
  auto bind = Node(kBindDispatcherPath), unbind = Node(kUnbindDispatcherPath);
  RunOn(*unbind, Value(target), handler);  // not bound: nothing changes
  RunOn(*bind, Value(target), handler);
  RunOn(*bind, Value(target), second);
  RunOn(*unbind, Value(target), second);
  dispatcher->Dispatch({});
  EXPECT_EQ(count->runs, 1);
  EXPECT_EQ(secondCount->runs, 0);
  RunOn(*Node(kUnbindAllDispatcherPath), Value(target), nullptr);
  dispatcher->Dispatch({});
  EXPECT_EQ(count->runs, 1) << "after unbind all a dispatch calls nothing";
}

TEST_F(DispatcherTest, AListOfTargetsBindsEachAndAbsentTargetsAreSkipped) {
  Start();
  auto first = Target(), second = Target(), third = Target();
  RunOn(*Node(kBindDispatcherPath), Value(value::Table::List({Value(first), Value(second), Value(third)})),
        handler);
  for (const auto& target : {first, second, third})
    EXPECT_TRUE(target->GetEventDispatcherByUid(dispatcherId)->IsBound(handler));
  // All three are bound, but only the second target dispatches, so the step runs once and not
  // three times.
  second->GetEventDispatcherByUid(dispatcherId)->Dispatch({});
  EXPECT_EQ(count->runs, 1);
  RunOn(*Node(kBindDispatcherPath), Value(), handler);  // no target: nothing happens
}

TEST_F(DispatcherTest, ADispatchPassesItsArgumentsByPosition) {
  handler->AddArgumentEd();
  handler->AddArgumentEd();
  auto reader = AddReader();
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(handler->outputs, 2), PinUid(reader->inputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(handler->outputs, 3), PinUid(reader->inputs, 2)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(handler->execOutputs, 1), PinUid(reader->execInputs, 1)));
  Start();
  auto target = Target();
  RunOn(*Node(kBindDispatcherPath), Value(target), handler);
  // 1.5 goes to parameter 1, which is output 2 of the handler and feeds reader input 1; "b" goes
  // by output 3 to input 2.
  target->GetEventDispatcherByUid(dispatcherId)->Dispatch({value::Num(1.5), Value("b")});
  EXPECT_EQ(reader->seen, (value::Values{value::Num(1.5), Value("b")}));
}

TEST_F(DispatcherTest, AnEventOfABlueprintThatDoesNotRunIsSkipped) {
  // Start() is not called, so `bp` does not run; the dispatch then passes over its event without
  // an error.
  auto target = Target();
  RunOn(*Node(kBindDispatcherPath), Value(target), handler);
  target->GetEventDispatcherByUid(dispatcherId)->Dispatch({});
  EXPECT_EQ(count->runs, 0);
}

TEST_F(DispatcherTest, OutsideTheEditorTheNodesTakeTheirDefaultNames) {
  EXPECT_EQ(Node(kBindDispatcherPath)->GetDisplayName(), "Bind Event default");
  EXPECT_EQ(Node(kUnbindDispatcherPath)->GetDisplayName(), "UnBind Event default");
  auto all = Node(kUnbindAllDispatcherPath);
  EXPECT_EQ(all->GetDisplayName(), "Unbind All Events From default");
  EXPECT_EQ(all->inputs->length(), 1) << "unbind all has the Target input only";
  EXPECT_FALSE(all->IsAllowDuplicate());
  EXPECT_TRUE(all->IsInputArrayCompatible(*all->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)));
}

TEST_F(DispatcherTest, SignaturesMatchByTheirParameterTypesInOrder) {
  auto target = Target();
  BlueEventDispatcherPtr dispatcher = target->GetEventDispatcherByUid(dispatcherId);
  dispatcher->AddArgumentEd();
  dispatcher->AddArgumentEd();
  // New parameters are vector3, so both signatures become (vector3, float).
  ParamAt(*dispatcher->GetInputInfo(), 2)->ChangeRtti(Value(c.FloatType), false);
  handler->AddArgumentEd();
  handler->AddArgumentEd();
  ParamAt(*handler->GetInputInfo(), 2)->ChangeRtti(Value(c.FloatType), false);
  EXPECT_TRUE(SignaturesMatch(handler->GetSignature(), dispatcher->GetSignature()));
  // The same two types in the other order: (float, vector3) against (vector3, float).
  ParamAt(*handler->GetInputInfo(), 1)->ChangeRtti(Value(c.FloatType), false);
  ParamAt(*handler->GetInputInfo(), 2)->ChangeRtti(MathsType("vector3"), false);
  EXPECT_FALSE(SignaturesMatch(handler->GetSignature(), dispatcher->GetSignature())) << "(float, vector3)";
  handler->RemoveArgumentEd(2);
  EXPECT_FALSE(SignaturesMatch(handler->GetSignature(), dispatcher->GetSignature())) << "one parameter";
}

TEST_F(DispatcherTest, AnEventThatDispatchesAgainNestsAndALateBindingWaitsForTheNextDispatch) {
  std::shared_ptr<ProbeNode> lateCount;
  auto late = Event(&lateCount);
  Start();
  auto target = Target();
  BlueEventDispatcherPtr dispatcher = target->GetEventDispatcherByUid(dispatcherId);
  int depth = 0;
  // The first dispatch runs the handler, which binds `late` and dispatches again; the second does
  // the same, and the third stops because depth is 3. The third then calls `late`, the second
  // calls it too, and the first does not, as its events were fixed when it began. That gives 3
  // handler runs and 2 late runs, with the repeated AddDelegate adding nothing.
  count->operation = [&](const value::Values&) {
    dispatcher->AddDelegate(late);
    if (++depth < 3) dispatcher->Dispatch({});
    return value::Values{};
  };
  RunOn(*Node(kBindDispatcherPath), Value(target), handler);
  dispatcher->Dispatch({});
  EXPECT_EQ(count->runs, 3) << "each nested dispatch ran to its end";
  EXPECT_EQ(lateCount->runs, 2) << "the nested dispatches saw the late binding, the first did not";
}

// In the editor the nodes follow the class declaration of their dispatcher.
class DispatcherEditorTest : public DispatcherTest {
 protected:
  // Runs after the base constructor, so `handler` and its counting step are made with the editor
  // still off; the destructor turns it off again before the base is torn down.
  DispatcherEditorTest() { SetEditor(true); }
  ~DispatcherEditorTest() override { SetEditor(false); }
  // The order matters: the class needs its id before it is registered, and the declaration has to
  // exist when the dispatcher is created so that the dispatcher is filed in it. "Blue_cls" is the
  // default class id of Node().
  std::shared_ptr<BluePrint> DeclaredTarget() {
    auto target = BluePrint::Make();
    target->SetClassID(Value("Blue_cls"), Value("Cls"));
    Rtti().RegisterClassAddRef(Value(target), Value());
    dispatcherId = target->CreateEventDispatcherEd();
    return target;
  }
};

TEST_F(DispatcherEditorTest, TheNodesReportAMissingClassOrDispatcher) {
  auto noClass = Node(kBindDispatcherPath, "gone");
  EXPECT_EQ(noClass->FailReason(), "Class is deleted");
  EXPECT_EQ(noClass->GetDisplayName(), "Bind Event n/a");
  auto target = DeclaredTarget();
  // The class is known but no dispatcher has this uid, so the node gets past the class check and
  // fails on the dispatcher.
  dispatcherId += 100;
  auto noDispatcher = Node(kUnbindDispatcherPath);
  EXPECT_EQ(noDispatcher->FailReason(), "Dispatcher is deleted");
  EXPECT_EQ(noDispatcher->GetDisplayName(), "UnBind Event n/a");
  EXPECT_FALSE(noDispatcher->_OnCompile());
  EXPECT_EQ(noDispatcher->compileResult, "Dispatcher is deleted");
}

TEST_F(DispatcherEditorTest, RenamingOrDeletingTheDispatcherReachesItsNodes) {
  auto target = DeclaredTarget();
  BlueEventDispatcherPtr dispatcher = target->GetEventDispatcherByUid(dispatcherId);
  dispatcher->AddArgumentEd();
  auto bind = Node(kBindDispatcherPath), all = Node(kUnbindAllDispatcherPath);
  EXPECT_EQ(bind->GetDisplayName(), "Bind Event " + dispatcher->GetName());
  // Taken once and compared again after the next AddArgumentEd: the same value has to match the
  // longer signature, so the type refers to the declaration's parameters rather than to a copy.
  const Value eventType = bind->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(2)->rtti;
  EXPECT_TRUE(SignaturesMatch(eventType, dispatcher->GetSignature()));
  dispatcher->AddArgumentEd();
  EXPECT_TRUE(SignaturesMatch(eventType, dispatcher->GetSignature()))
      << "the Event type follows the declaration's parameters";
  EXPECT_TRUE(bind->_OnCompile());
  dispatcher->_SetName("Hit");
  EXPECT_EQ(bind->GetDisplayName(), "Bind Event Hit");
  EXPECT_EQ(all->GetDisplayName(), "Unbind All Events From Hit");
  target->DestroyEventDispatcherEd(dispatcherId);
  EXPECT_EQ(target->GetEventDispatcherByUid(dispatcherId), nullptr);
  EXPECT_EQ(bind->FailReason(), "dispatcher  Hit is deleted");
  EXPECT_FALSE(bind->_OnCompile());
  EXPECT_EQ(bp->NodeOf(bind->uid), bind) << "the node stays in the graph";
}

TEST_F(DispatcherEditorTest, TheCheckingCompileWantsALinkedEventOfTheSameSignature) {
  bp->SetClassID(Value("Blue_cls"), Value("Cls"));
  Rtti().RegisterClassAddRef(Value(bp), Value());
  dispatcherId = bp->CreateEventDispatcherEd();
  bp->GetEventDispatcherByUid(dispatcherId)->AddArgumentEd();
  auto bind = Node(kBindDispatcherPath);
  // The earlier compile result is cleared first, so each call checks the link and the signatures
  // again.
  auto check = [&] {
    bind->ClearCompiled();
    return bp->_DoInputDependency(bind, "|--");
  };
  EXPECT_FALSE(check()) << "the Event input is not linked";
  handler->AddArgumentEd();
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(handler->outputs, 1), PinUid(bind->inputs, 2)));
  EXPECT_TRUE(check()) << bind->checkResult.value_or("");
  ParamAt(*handler->GetInputInfo(), 1)->ChangeRtti(Value(c.FloatType), false);
  EXPECT_FALSE(check()) << "(float) does not match (vector3)";
}

}  // namespace
}  // namespace glimmora::blueprint
