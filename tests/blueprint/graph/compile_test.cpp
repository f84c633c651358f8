/*
 * Exercises compilation, which turns the stored links into direct references between nodes. It
 * starts at the event nodes, follows exec links into nextExecNodes and resolves data inputs
 * backwards into dependInputs, where a literal is served by a constant or self node. The tests
 * wire small graphs with the Exec and Data helpers, call CompileCode or one of the two input
 * resolvers, then read those maps, EventEntries, the error text and the log. Uids and links must
 * be in place before the compile, as the recorded references come from that run.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/utility/blue_utility.h"
#include "platform/tamrixcore/node.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// Refuses its own compilation, which makes the exec flow that reaches it fail.
class Refusing : public ProbeNode {
 public:
  bool _OnCompile() override { return false; }
};

// Accepts the trigger function, as an event of type RegisterCallback needs for its registration to
// succeed in EntriesAreNamedByEventKind.
class CallbackEvent : public ProbeNode {
 public:
  bool RegisterTriggerFunc(const value::FunctionPtr&, BluePrint&) override { return true; }
};

class CompileTest : public GraphTest {
 protected:
  CompileTest() {
    for (const char* name : {"_OnBeginPlay", "A", "B"})
      Declare(name, [](BlueNodeClass& k) {
        k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
        k.RegisterExecOutput(1, "then");
      });
    Declare("step", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "x", "", value::Num(2.0));
      k.RegisterOutput(1, Value(c.FloatType), "y");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "then");
    });
    Declare("pure", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "x", "", value::Num(1.0));
      k.RegisterOutput(1, Value(c.FloatType), "y");
    });
    Declare("nothing", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "a", "", value::Num(1.0));
      k.RegisterInput(2, Value(c.FloatType), "b");
      k.RegisterInput(3, Value(c.AnyArrayType), "c");
      k.RegisterOutput(1, Value(c.StringType), "text");
    });
    // Defined and registered by hand because its nodes must be of the C++ type Refusing. The name
    // has the "tests.nodes." prefix under which AddBluePrintNode looks it up.
    refusing = BlueNodeClass::Define<Refusing>();
    refusing->RegisterExecInput(1, "in");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.refusing", refusing);
  }
  void Exec(const BlueNodePtr& from, const BlueNodePtr& to) {
    // A fatal assertion in a helper leaves the helper but not the test that called it, so the test
    // body goes on after a failed link.
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(from->execOutputs, 1), PinUid(to->execInputs, 1)));
  }
  void Data(const BlueNodePtr& from, const BlueNodePtr& to, std::int64_t argId = 1) {
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(from->outputs, 1), PinUid(to->inputs, argId)));
  }
  BlueNodeClassPtr refusing;
};

TEST_F(CompileTest, TheCompileIsLoggedFromStartToResult) {
  Add("_OnBeginPlay");
  EXPECT_TRUE(bp->CompileCode());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "starting to compile in  big scene"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "finish compiling, result: true"));
  EXPECT_TRUE(bp->CompileCode(true));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "starting to compile in prefab "));
  // Two compiles of the same graph leave one entry for the event, so recompiling does not pile
  // entries up.
  EXPECT_EQ(bp->EventEntries.count("_OnBeginPlay"), 1u);
}

TEST_F(CompileTest, AFailingMemberFunctionStopsTheCompile) {
  Add("_OnBeginPlay");
  ASSERT_TRUE(bp->CompileCode());
  value::TablePtr function = value::Table::Make();
  // A plain table with these two functions is enough to stand in for a member function: the
  // compile calls CompileCode by name, and GetName supplies the "F" of the error text.
  function->rawset("CompileCode", Value(value::MakeFunction("CompileCode", [](const value::Values&) {
                     return value::Values{value::Bool(false)};
                   })));
  function->rawset(
      "GetName",
      Value(value::MakeFunction("GetName", [](const value::Values&) { return value::Values{Value("F")}; })));
  bp->blueFunctionList->rawset(value::Int(99), Value(function));
  EXPECT_FALSE(bp->CompileCode());
  EXPECT_EQ(bp->GetErrorMessage(), "function F compile error! \n\t\t\t\tExecFlow");
  // Since the failing function stops the compile early, the entries of the successful run above
  // remain usable.
  EXPECT_EQ(bp->EventEntries.count("_OnBeginPlay"), 1u) << "the earlier compile's entries stay";
}

// Plain events are filed under their name alone, so the two "_OnBeginPlay" nodes share one entry.
// Callback events add their uid to the name and stay apart, and a custom event is named by the
// event prefix and its uid.
TEST_F(CompileTest, EntriesAreNamedByEventKind) {
  Add("_OnBeginPlay");
  Add("_OnBeginPlay");
  BlueNodeClassPtr callback = BlueNodeClass::Define<CallbackEvent>();
  callback->nodeName = "_OnFire";
  callback->nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
  callback->eventType = blueprint_defined::EventType::RegisterCallback;
  BlueNodePtr first = callback->New(bp), second = callback->New(bp);
  // The callback class is not registered, so its nodes are made directly from the class and then
  // entered in the graph, in place of AddBluePrintNode.
  bp->InsertNodeInfo(first);
  bp->InsertNodeInfo(second);
  auto custom = Add("step");
  bp->_customEventNodeArray.push_back(custom);
  ASSERT_TRUE(bp->CompileCode());
  std::vector<std::string> names;
  for (const auto& [name, entry] : bp->EventEntries) names.push_back(name);
  const std::string customName = std::string(blueprint_defined::EVENT_PREFIX) + std::to_string(custom->uid);
  EXPECT_EQ(names,
            (std::vector<std::string>{customName, "_OnBeginPlay", "_OnFire" + std::to_string(first->uid),
                                      "_OnFire" + std::to_string(second->uid)}));
}

// The links run start to a, a to b and b back to a. Reaching a again must record the reference
// without compiling a anew, or the walk would not end.
TEST_F(CompileTest, AnExecLoopStopsAtTheCompiledNode) {
  auto start = Add("_OnBeginPlay");
  auto a = Add("step"), b = Add("step");
  Exec(start, a);
  Exec(a, b);
  Exec(b, a);
  ASSERT_TRUE(bp->CompileCode());
  EXPECT_EQ(a->nextExecNodes.at(1), b);
  EXPECT_EQ(b->nextExecNodes.at(1), a);
  // The one entry is the literal 2.0 of input "x", resolved to a node like a linked input would
  // be.
  EXPECT_EQ(a->dependInputs.size(), 1u);
}

TEST_F(CompileTest, APureProducerIsResolvedOnceForTwoConsumers) {
  auto start = Add("_OnBeginPlay");
  auto a = Add("step"), b = Add("step"), pure = Add("pure");
  Exec(start, a);
  Exec(a, b);
  Data(pure, a);
  Data(pure, b);
  ASSERT_TRUE(bp->CompileCode());
  // Both consumers refer to the same producer node; its own input, the literal 1.0, is resolved as
  // a single dependency.
  EXPECT_EQ(a->dependInputs.at(1).first, pure);
  EXPECT_EQ(b->dependInputs.at(1).first, pure);
  EXPECT_EQ(pure->dependInputs.size(), 1u);
}

TEST_F(CompileTest, TwoFailingEventsAreBothReported) {
  auto a = Add("A"), b = Add("B");
  Exec(a, bp->AddBluePrintNode(Value("tests.nodes.refusing"), 0, 0));
  Exec(b, bp->AddBluePrintNode(Value("tests.nodes.refusing"), 0, 0));
  EXPECT_FALSE(bp->CompileCode());
  // A failing event does not stop the others from being compiled. Their messages are joined by a
  // newline and four tabs, and neither event gets an entry.
  EXPECT_EQ(bp->GetErrorMessage(), "A Event Flow Error\n\t\t\t\tB Event Flow Error");
  EXPECT_TRUE(bp->EventEntries.empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[CompileCode] fail to _DoExecDependency A"));
}

TEST_F(CompileTest, TheCheckingResolverNamesEachProblem) {
  InitBlueSingle();
  auto node = Add("nothing");
  // Three inputs, three outcomes in one pass: "a" resolves to a constant 1, "b" has its literal
  // removed, and "c" is of the any array type. Both problems must end up in the node's check
  // result, so the resolver does not stop at the first.
  Pin(node->inputs, 2)->rawset("literal", Value());
  EXPECT_FALSE(bp->_DoInputDependency(node, "|--"));
  EXPECT_FALSE(bp->compileFlag);
  const std::string lines = node->checkResult.value_or("");
  EXPECT_NE(lines.find("input 2 use Nil Literal"), std::string::npos) << lines;
  EXPECT_NE(lines.find("AnyArrayType found, pin 3, c "), std::string::npos) << lines;
  EXPECT_TRUE(log.Contains("[input] |--(1,a):ConstantNode 1"));

  // A new node, so that its check result holds nothing from the case above.
  auto typed = Add("nothing");
  Pin(typed->inputs, 2)->rawset("useLiteral", value::Bool(false));  // marked linked, no link
  EXPECT_FALSE(bp->_DoInputDependency(typed, "|--"));
  EXPECT_NE(typed->checkResult.value_or("").find("argument 2 has no inputs"), std::string::npos);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[input] node tests.nodes.nothing, input 2 is missing"));
}

TEST_F(CompileTest, TheLenientResolverAlwaysAnswers) {
  auto node = Add("nothing");
  Pin(node->inputs, 2)->rawset("literal", Value());
  // The same input state that fails the checking resolver passes here: the compile flag stays set
  // and an entry is recorded for each of the three inputs, the faulty ones included.
  EXPECT_TRUE(bp->_DoInputDependencyPhone(node));
  EXPECT_TRUE(bp->compileFlag);
  EXPECT_EQ(node->dependInputs.size(), 3u);
  EXPECT_EQ(node->dependInputs.at(1).first->GetOutputByIndex(0), value::Num(1.0));
}

TEST_F(CompileTest, SelfLiteralsShareTheSelfNode) {
  Declare("selfish", [](BlueNodeClass& k) {
    k.RegisterInput(1, NativeTypeValue(tamrixcore::Node::Type()), "a");
    k.RegisterInput(2, NativeTypeValue(tamrixcore::Node::Type()), "b");
  });
  auto node = Add("selfish");
  // Both literals hold the self marker, which has to resolve to the graph's one self node and not
  // to a constant per pin.
  for (std::int64_t i : {1, 2}) Pin(node->inputs, i)->rawset("literal", Value(Markers().BlueSelf()));
  EXPECT_TRUE(bp->_DoInputDependency(node, "|--"));
  EXPECT_EQ(node->dependInputs.at(1).first, bp->SelfNode());
  EXPECT_EQ(node->dependInputs.at(2).first, bp->SelfNode());
}

TEST_F(CompileTest, AnInvalidVariableFailsOutsidePrefabMode) {
  value::TablePtr variable = value::Table::Make();
  // The value is copied into the stored function, because the parameter is gone by the time the
  // compile calls it.
  auto answer = [&](const char* name, Value value) {
    variable->rawset(name, Value(value::MakeFunction(
                               name, [value](const value::Values&) { return value::Values{value}; })));
  };
  answer("GetRtti", NativeTypeValue(tamrixcore::Node::Type()));
  answer("GetName", Value("V_target"));
  answer("GetDisplayName", Value("target"));
  bp->bluePrintVariableList->rawset(value::Int(1), Value(variable));
  // The variable has a node type but no valid value. Prefab mode tolerates that; an ordinary
  // compile fails on it.
  EXPECT_TRUE(bp->CompileCode(true));
  EXPECT_FALSE(bp->CompileCode());
  EXPECT_EQ(bp->GetErrorMessage(), "variable target 's value is invalid");
  // The error text uses the display name, while this list holds the name from GetName.
  EXPECT_EQ(bp->lastVarArray, std::vector<std::string>{"V_target"});
}

TEST_F(CompileTest, ACycleThroughDataPinsIsRefused) {
  auto start = Add("_OnBeginPlay");
  auto step = Add("step"), p = Add("pure"), q = Add("pure");
  Exec(start, step);
  Data(p, step);
  // The pure nodes p and q feed each other. Linking allows this, so it is the compile that has to
  // detect the cycle, when it goes from step to p, on to q and back to p.
  Data(q, p);
  Data(p, q);
  EXPECT_FALSE(bp->CompileCode());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "closes a cycle through data pins"));
  step->Update(1);  // returns: the cycle was never recorded
  // One update of step pulls p, which pulls q, and there it ends: one run each, two together.
  EXPECT_EQ(p->runs + q->runs, 2);
}

}  // namespace
}  // namespace glimmora::blueprint
