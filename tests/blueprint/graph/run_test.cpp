/*
 * Drives a blueprint graph through its run cycle with probe nodes, then checks how often the nodes
 * ran, which arguments they saw and what was logged. The fixture constructor sets up a begin
 * event, a tick event and two node classes, and a test chains steps behind an event. The usual
 * order is Awake, CompileCode, Run, Update: without a compile Run installs no entries, and the
 * begin chain runs in the first Update. Until then, calls to entries are dropped. The later tests
 * cover stopping, resetting saved object states, failing nodes and nodes deleted during a tick
 * pass.
 */
#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_events/event_dispatcher.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/vision/classify_component.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

class Listening : public ProbeNode {
 public:
  // Hooks the compiled entry to the pair "tests.source" and "Fire" on the dispatcher. The owning
  // blueprint goes along as the last argument, and after its Stop the dispatcher has no listener
  // left for that pair. Returning true reports that the registration was done.
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override {
    runtime::Current().Get<blueprint_events::EventDispatcher>().RegisterCallback(
        Value("tests.source"), Value("Fire"), entry, Value(owner.shared_from_this()));
    return true;
  }
};

class RunTest : public GraphTest {
 protected:
  // Node classes have to be declared before Add can make nodes of them, so the two events and the
  // "step" and "delay" classes are set up here for the tests to use.
  RunTest() {
    start = Event("_OnBeginPlay");
    tick = Event("_OnTick");
    Declare("step", [](BlueNodeClass& k) {
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "then");
    });
    Declare("delay", [](BlueNodeClass& k) {
      k.needDelay = true;
      // Writing 7 into branch leaves a trace that the tick callback ran, apart from the run
      // counter that the delay pass raises.
      k.RegisterOnTick([](BlueNode& node, double) { static_cast<ProbeNode&>(node).branch = 7; });
    });
  }
  // The name is both the class name and, for these two events, the entry name that CallEntry
  // takes. An event has an exec output and no exec input, so it can only begin a chain.
  std::shared_ptr<ProbeNode> Event(const std::string& name) {
    Declare(name, [](BlueNodeClass& k) {
      k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
      k.RegisterExecOutput(1, "then");
    });
    return Add(name);
  }
  // Adds a step and links exec output 1 of the given node to exec input 1 of the new one, so
  // nested calls build a chain. A refused link is reported by EXPECT_TRUE, but the unlinked node
  // is still returned.
  std::shared_ptr<ProbeNode> After(const std::shared_ptr<ProbeNode>& from) {
    auto next = Add("step");
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(from->execOutputs, 1), PinUid(next->execInputs, 1)));
    return next;
  }
  // ASSERT_TRUE leaves only this helper when the compile fails: Run is skipped, but the calling
  // test goes on with its own checks.
  void CompileAndRun() {
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode());
    bp->Run();
  }
  std::shared_ptr<ProbeNode> start, tick;
};

TEST_F(RunTest, RunWithoutACompileInstallsNothing) {
  bp->Awake();
  bp->Run();
  EXPECT_TRUE(bp->IsRunning());
  EXPECT_FALSE(bp->rawget("_OnBeginPlay").isFunction());
  EXPECT_FALSE(bp->CallEntry("_OnBeginPlay"));
}

TEST_F(RunTest, StartRunsTheBeginChainOnceThenTicksRun) {
  auto first = After(start), second = After(first);
  auto ticked = After(tick);
  CompileAndRun();
  // The first Update runs the begin chain and also a tick, which is why two updates give one start
  // run and two tick runs.
  bp->Update(0.25);
  bp->Update(0.25);
  EXPECT_EQ(start->runs, 1);
  EXPECT_EQ(second->runs, 1);
  EXPECT_EQ(tick->runs, 2);
  // The tick entry passes the delta time as its only argument.
  EXPECT_EQ(tick->seen, value::Values{value::Num(0.25)});
  EXPECT_EQ(ticked->runs, 2);
  EXPECT_DOUBLE_EQ(bp->deltaTime, 0.25);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "BluePrint onStart: n/a"));
}

TEST_F(RunTest, AChainEndsAtABranchOfZeroOrWithoutSuccessor) {
  auto first = After(start), second = After(first);
  // A branch of 0 picks no exec output, so the chain stops after this node although a successor is
  // linked.
  first->branch = 0;
  CompileAndRun();
  bp->Update(0.1);
  EXPECT_EQ(first->runs, 1);
  EXPECT_EQ(second->runs, 0);
}

TEST_F(RunTest, EntriesBeforeStartAreDroppedAndWarnedEveryTwentieth) {
  After(tick);
  CompileAndRun();
  // No Update has happened yet, so the 41 calls are dropped. Three warnings fit one at the first
  // drop and one after each further twenty: calls 1, 21 and 41. The skip counter still counts the
  // silent drops.
  for (int i = 0; i < 41; ++i) bp->CallEntry("_OnTick", value::Num(0.1));
  EXPECT_EQ(tick->runs, 0);
  EXPECT_EQ(log.Count("blueprint Not Start, name _OnTick, "), 3u);
  EXPECT_EQ(bp->EventEntries.at("_OnTick").skipTime, 41);
}

TEST_F(RunTest, ACustomEventCalledFromTheStartChainIsDropped) {
  auto custom = Add("step");
  // The node must be in this array before the compile, so that an entry named by the prefix and
  // its uid exists to be called.
  bp->_customEventNodeArray.push_back(custom);
  auto caller = After(start);
  const std::string name = std::string(blueprint_defined::EVENT_PREFIX) + std::to_string(custom->uid);
  // This runs inside the start chain, when the blueprint does not count as started yet, so the
  // call is dropped and not queued. The same call after Update has returned does reach the node.
  caller->operation = [this, name](const value::Values&) {
    bp->CallEntry(name);
    return value::Values{};
  };
  CompileAndRun();
  bp->Update(0.1);
  EXPECT_EQ(caller->runs, 1);
  EXPECT_EQ(custom->runs, 0);
  EXPECT_TRUE(log.Contains("blueprint Not Start, name " + name));
  bp->CallEntry(name);
  EXPECT_EQ(custom->runs, 1);
}

TEST_F(RunTest, DelayAndTickPassesRunOnEveryUpdate) {
  auto delay = Add("delay");
  // There is no compile and no Run here: the delay and tick passes work on the nodes directly and
  // need no installed entries.
  bp->Awake();
  bp->Update(0.1);
  bp->Update(0.1);
  EXPECT_EQ(delay->runs, 2);
  EXPECT_EQ(delay->seen, value::Values{});
  EXPECT_EQ(delay->branch, 7);
}

TEST_F(RunTest, BusEventsReachRegisteredEntriesUntilStop) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<Listening>();
  cls->nodeName = "_OnFire";
  cls->nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
  cls->eventType = blueprint_defined::EventType::RegisterCallback;
  // New creates the node through the class but does not put it into the graph, hence the
  // InsertNodeInfo call. The cast holds because Listening derives from ProbeNode.
  auto listener = std::static_pointer_cast<ProbeNode>(cls->New(bp));
  bp->InsertNodeInfo(listener);
  CompileAndRun();
  // The start has to be over before the event is pushed, or the entry would drop it.
  bp->Update(0.1);
  runtime::Current().Get<blueprint_events::EventDispatcher>().PushEvent(
      {Value("tests.source"), Value("Fire"), Value("payload")});
  // The source and the event name only select the listener; the entry receives what follows them.
  EXPECT_EQ(listener->seen, value::Values{Value("payload")});
  log.Clear();
  bp->Stop();
  for (const char* line : {" ---- -------------- ----- ", " ---- BluePrint:Stop ----- "})
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, line));
  EXPECT_FALSE(runtime::Current().Get<blueprint_events::EventDispatcher>().HasEventListener(
      Value("tests.source"), Value("Fire")));
  EXPECT_TRUE(bp->EventEntries.empty());
  EXPECT_TRUE(listener->outputResults.empty());
  EXPECT_TRUE(bp->isFirstUpdate);
  bp->Stop();
  EXPECT_TRUE(log.Contains("BluePrint stop yet"));
  // Stop has also discarded the compiled code, so a Run without a new compile installs no entry. A
  // callback entry is named by its class name followed by the node uid.
  bp->Run();
  EXPECT_FALSE(bp->rawget("_OnFire" + std::to_string(listener->uid)).isFunction());
}

TEST_F(RunTest, ACallbackEventWithoutRegistrationFailsTheRun) {
  Declare("silent", [](BlueNodeClass& k) {
    k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
    k.eventType = blueprint_defined::EventType::RegisterCallback;
  });
  Add("silent");
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  // The compile accepts this node. The error comes from Run, which asks the node to register its
  // entry, and this class does not override RegisterTriggerFunc.
  EXPECT_THROW(bp->Run(), value::Error);
}

TEST_F(RunTest, ResetPutsBackTheStatesSavedAtRun) {
  Declare("ref", [](BlueNodeClass& k) { k.nodeType = blueprint_defined::REF_NODE; });
  Declare("comp", [](BlueNodeClass& k) { k.nodeType = blueprint_defined::COMPONENT_NODE; });
  auto target = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  target->SetStaticID("node-1");
  auto vision = std::make_shared<vision::ClassifyComponent>(target);
  vision->SetStaticID("vision-1");
  // Set before Run so that false is the saved state; the test later switches it to true and
  // expects Reset to undo that.
  vision->Enable = false;
  auto firstRef = Add("ref"), secondRef = Add("ref"), comp = Add("comp");
  firstRef->rawset("refNode", Value(target));
  comp->rawset("comp", Value(vision));
  CompileAndRun();
  target->SetActive(false);
  // States are kept by static id, so a second reference to "node-1" meets the existing entry. Were
  // it overwritten with the current false, Reset would leave the target inactive.
  secondRef->rawset("refNode", Value(target));  // seen later: the first saved state stays
  bp->_SaveRefNodeStatus();
  vision->Enable = true;
  bp->Update(0.1);
  // Runs the node by hand a second time, so that the unchanged count of 2 after Reset shows that
  // the chain was not repeated.
  start->Update(1);
  EXPECT_EQ(start->runs, 2);
  bp->Reset();
  EXPECT_TRUE(target->Active());
  EXPECT_FALSE(vision->Enable);
  EXPECT_TRUE(start->outputResults.empty());
  EXPECT_EQ(start->runs, 2) << "the start chain does not run again";
  EXPECT_TRUE(bp->IsRunning());
  bp->Stop();
  EXPECT_TRUE(bp->contentStatusTable.empty());
}

TEST_F(RunTest, ReferenceVariablesSaveTheirObjectsStatesOverTheNodes) {
  rt->Get<tamrixcore::Engine>();  // the scene-node type
  Declare("ref", [](BlueNodeClass& k) { k.nodeType = blueprint_defined::REF_NODE; });
  auto target = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  auto listed = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  target->SetStaticID("node-1");
  listed->SetStaticID("node-2");
  listed->SetActive(false);
  auto single = BlueVariableInfo::Make({Value(bp), Value("Node"), value::Bool(false), Value("V_1")});
  auto list = BlueVariableInfo::Make({Value(bp), Value("Node"), value::Bool(true), Value("V_2")});
  ASSERT_TRUE(single && list);
  single->SetDefault(Value(target));
  // A list variable holds item tables with the object under "value", not the objects themselves.
  value::TablePtr item = list->_CreateEmptyItem();
  item->rawset("value", Value(listed));
  list->SetDefault(Value(value::Table::List({Value(item)})));
  bp->bluePrintVariableList->rawset(value::Int(1), Value(single));
  bp->bluePrintVariableList->rawset(value::Int(2), Value(list));
  Add("ref")->rawset("refNode", Value(target));
  CompileAndRun();
  EXPECT_TRUE(bp->contentStatusTable.at(Value("node-1")));
  target->SetActive(false);
  bp->_SaveRefNodeStatus();  // the node's first state would stay; the variable's replaces it
  EXPECT_FALSE(bp->contentStatusTable.at(Value("node-1")));
  // Inactive is the state saved for this node, so activating it now gives Reset something to undo.
  listed->SetActive(true);
  bp->Reset();
  EXPECT_FALSE(listed->Active());
}

TEST_F(RunTest, ANodeThatThrowsStopsItsBlueprintOnly) {
  auto failing = After(start);
  failing->operation = [](const value::Values&) -> value::Values { throw value::Error("broken node"); };
  CompileAndRun();
  // The exception is caught within Update, which logs it with the entry name and stops this
  // blueprint.
  EXPECT_NO_THROW(bp->Update(0.1));
  EXPECT_FALSE(bp->IsRunning());
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "[Run] event _OnBeginPlay stopped the blueprint: broken node"));
}

TEST_F(RunTest, AnEndlessExecLoopIsStopped) {
  auto a = After(tick), b = After(a);
  // Links b back to a, so the chain from the tick event would go round forever without a limit in
  // the runner.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(b->execOutputs, 1), PinUid(a->execInputs, 1)));
  CompileAndRun();
  bp->Update(0.1);
  bp->Update(0.1);
  EXPECT_FALSE(bp->IsRunning());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "does not end"));
}

TEST_F(RunTest, ATickCallbackMayDeleteTickingNodes) {
  std::vector<std::int64_t> ticked;
  std::shared_ptr<ProbeNode> first, second, third;
  Declare("ticking", [&](BlueNodeClass& k) {
    k.RegisterOnTick([&](BlueNode& node, double) {
      ticked.push_back(node.uid);
      if (&node == first.get()) {
        // The callback is still running on this node. The test's own shared pointer keeps it
        // alive, so reading its uid in the check further down is fine.
        bp->DeleteBlueNode(node.uid);  // itself
        bp->DeleteBlueNode(second->uid);
      }
    });
  });
  first = Add("ticking");
  second = Add("ticking");
  third = Add("ticking");
  CompileAndRun();
  bp->_TickOnNodes(0.1);
  // The second node was deleted before its turn and is skipped in the same pass, while the third
  // still gets its turn.
  EXPECT_EQ(ticked, (std::vector<std::int64_t>{first->uid, third->uid}));
  bp->_TickOnNodes(0.1);
  EXPECT_EQ(ticked.back(), third->uid);
  // Two ticks from the first pass and one from the second, in which only the third node is left.
  EXPECT_EQ(ticked.size(), 3u);
}

}  // namespace
}  // namespace glimmora::blueprint
