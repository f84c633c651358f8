/*
 * Builds one small blueprint function and checks what a call to it returns, what carries over to
 * the next call and when a call is refused. The fixture joins the preset input node, an adding
 * probe node and the preset output node with exec links, which set the order of running, and data
 * links, which carry the numbers. Tests compile the function, run it, call _OnUpdate with the
 * arguments and read the result from the function's output list. To reach a special case they swap
 * the probe's operation or branch, or change isNeedReset, between those steps.
 */
#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/function_terminal_nodes.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// A node that never compiles.
class Refusing : public ProbeNode {
 public:
  // A false answer here travels upwards: the function's CompileCode fails, and so does that of the
  // blueprint that owns the function.
  bool _OnCompile() override { return false; }
};

// A function "Add" (a, b) -> (sum) over one probe node that adds its two inputs.
class FunctionCallTest : public GraphTest {
 protected:
  FunctionCallTest() {
    Declare("add", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "a");
      k.RegisterInput(2, Value(c.FloatType), "b");
      k.RegisterOutput(1, Value(c.FloatType), "sum");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "out");
    });
    function = bp->CreateFunction();
    // The flag picks the list: true adds an input parameter, false an output, so this makes two
    // inputs and one output.
    function->AddBlueFunctionInfo(true);
    function->AddBlueFunctionInfo(true);
    function->AddBlueFunctionInfo(false);
    for (const value::TablePtr& list : {function->GetInputInfo(), function->GetOutputInfo()})
      for (std::int64_t i = 1; i <= list->length(); ++i) ParamAt(*list, i)->_SetCombo("FloatType");
    input = std::dynamic_pointer_cast<FunctionInputNode>(function->NodeOf(function->startNodeUid));
    output = std::dynamic_pointer_cast<FunctionOutputNode>(function->NodeOf(function->endNodeUid));
    add =
        std::dynamic_pointer_cast<ProbeNode>(function->AddBluePrintNode(Value("tests.nodes.add"), 100, 100));
    add->operation = [](const value::Values& args) {
      double sum = 0;
      // An argument that is not a number counts as 0, so a call with no arguments still gives a
      // sum.
      for (const Value& arg : args) sum += arg.asNumber().value_or(0);
      return value::Values{value::Num(sum)};
    };
    Link(input->execOutputs, 1, add->execInputs, 1);
    Link(input->outputs, 1, add->inputs, 1);
    Link(input->outputs, 2, add->inputs, 2);
    Link(add->execOutputs, 1, output->execInputs, 1);
    Link(add->outputs, 1, output->inputs, 1);
    // No sum in these tests is -1, so a result of -1 can only be this literal and not something
    // the adding node computed.
    output->inputs->rawget(1).asTable()->rawset("literal", value::Num(-1));
  }
  void Link(const value::TablePtr& from, std::int64_t a, const value::TablePtr& to, std::int64_t b) {
    // A fatal assertion leaves only this helper, not its caller. After a failed link the fixture's
    // constructor goes on, so look at the first reported failure.
    ASSERT_TRUE(function->LinkPinToPin(PinUid(from, a), PinUid(to, b)));
  }
  void CompileAndRun() {
    // When the compile fails the assertion returns from here, so Run is not reached, and the
    // failure shows the function's own error message.
    ASSERT_TRUE(function->CompileCode()) << function->GetErrorMessage().value_or("");
    function->Run();
  }
  Value Result() const {
    const value::Values& out = function->GetFunctionOutput();
    // An empty output list becomes a default Value, which lets a test tell "no result" from any
    // number.
    return out.empty() ? Value() : out.front();
  }

  std::shared_ptr<BlueFunction> function;
  std::shared_ptr<FunctionInputNode> input;
  std::shared_ptr<FunctionOutputNode> output;
  std::shared_ptr<ProbeNode> add;
};

TEST_F(FunctionCallTest, ACallAnswersThroughTheOutputNode) {
  CompileAndRun();
  EXPECT_TRUE(log.Contains("starting to compile bluefunction"));
  EXPECT_TRUE(log.Contains("finish compiling !"));
  ASSERT_TRUE(function->_OnUpdate({value::Num(2), value::Num(3)}));
  EXPECT_EQ(Result(), value::Num(5));
  ASSERT_TRUE(function->_OnUpdate({value::Num(10), value::Num(0.5)}));
  EXPECT_EQ(Result(), value::Num(10.5));
  EXPECT_EQ(input->GetOutputByIndex(2), value::Num(0.5)) << "the arguments are the input node's outputs";
}

TEST_F(FunctionCallTest, BeforeAnyCallTheResultsAreTheOutputLiterals) {
  // With isNeedReset off the output literal can be read as soon as the function runs, before any
  // call has filled the results.
  function->isNeedReset = false;
  CompileAndRun();
  EXPECT_EQ(Result(), value::Num(-1));
}

TEST_F(FunctionCallTest, AChainThatMissesTheOutputNode) {
  struct Case {
    bool reset;
    // The first call gives 2 + 3 = 5 and the second never reaches the output node. With reset on,
    // the old 5 is gone and nothing replaces it; with reset off, the 5 stays. The second sum, 14,
    // appears in neither case.
    Value expected;
  } const cases[] = {{true, Value()}, {false, value::Num(5)}};
  for (const Case& test : cases) {
    function->isNeedReset = test.reset;
    CompileAndRun();
    ASSERT_TRUE(function->_OnUpdate({value::Num(2), value::Num(3)}));
    add->branch = 0;  // the chain now ends before the output node
    ASSERT_TRUE(function->_OnUpdate({value::Num(7), value::Num(7)}));
    EXPECT_EQ(Result(), test.expected) << test.reset;
    EXPECT_EQ(function->GetFunctionOutput().empty(), test.reset);
    // The probe is shared by both cases, so its branch is put back and the function stopped before
    // the next case compiles and runs it again.
    add->branch = 1;
    function->Stop();
  }
}

TEST_F(FunctionCallTest, InTheEditorACallTracesTheLinksItFollows) {
  CompileAndRun();
  SetEditor(true);
  const value::TablePtr execLinks = input->execOutputs->rawget(1).asTable()->rawget("links").asTable();
  const Value first = execLinks->rawget(1).asTable()->rawget("linkUid");
  std::vector<std::int64_t> seen;
  // The list has to be copied from inside the call, because it is emptied when the call ends.
  add->operation = [&](const value::Values&) {
    seen = function->execLinkList.Links();
    return value::Values{value::Num(0)};
  };
  function->_OnUpdate({value::Num(1), value::Num(2)});
  SetEditor(false);
  // Only the exec link from the input node to the probe is listed. Data links are not traced, and
  // the link to the output node has not been followed yet while the probe is running.
  EXPECT_EQ(seen, (std::vector<std::int64_t>{first.asInteger().value_or(-1)}));
  EXPECT_TRUE(function->execLinkList.empty()) << "emptied when the call ends";
}

TEST_F(FunctionCallTest, ACallWhileNotRunningIsRefused) {
  // Compiling alone does not make the function callable; Run is left out on purpose here.
  ASSERT_TRUE(function->CompileCode());
  EXPECT_FALSE(function->_OnUpdate({value::Num(2), value::Num(3)}));
  EXPECT_TRUE(log.Contains("is called while it does not run"));
  // The refusal comes before the chain starts, so the probe has not run at all.
  EXPECT_EQ(add->runs, 0);
  function->Run();
  function->Stop();
  EXPECT_FALSE(function->_OnUpdate({value::Num(2), value::Num(3)}));
}

TEST_F(FunctionCallTest, ACallFromInsideTheSameCallIsRefused) {
  CompileAndRun();
  // Starts as true so that the false checked below must come from the refused inner call.
  bool inner = true;
  add->operation = [&](const value::Values&) {
    // Were this call let through, it would run the same operation again and recurse without end.
    inner = function->_OnUpdate({value::Num(1), value::Num(1)});
    return value::Values{value::Num(1)};
  };
  ASSERT_TRUE(function->_OnUpdate({value::Num(2), value::Num(3)}));
  EXPECT_FALSE(inner);
  EXPECT_TRUE(log.Contains("is called again from inside its own call"));
  EXPECT_EQ(add->runs, 1);
  EXPECT_TRUE(function->_OnUpdate({value::Num(2), value::Num(3)})) << "the function is callable again";
}

TEST_F(FunctionCallTest, LocalsStartEveryCallFromTheirCompiledValues) {
  auto local = function->CreateVariable();  // a vector3
  ASSERT_TRUE(local);
  auto list = function->CreateVariable();
  // One local is overwritten and the other is a list changed in place, since a reset could restore
  // the first and still miss the second.
  list->SetIsArray(true);
  const std::string name = local->GetName(), listName = list->GetName();
  CompileAndRun();
  const Value initial = function->rawget(name);
  ASSERT_FALSE(initial.isAbsent());
  ASSERT_TRUE(function->rawget(listName).asTable());
  std::vector<std::int64_t> lengths;
  add->operation = [&](const value::Values&) {
    // The length is taken before the push, so it shows what the call started with. If calls shared
    // the compiled list itself, the second call would see 1 instead of 0.
    lengths.push_back(function->rawget(listName).asTable()->length());
    function->rawget(listName).asTable()->push(value::Num(1));  // changed in place
    function->rawset(name, value::Num(99));
    return value::Values{value::Num(0)};
  };
  function->_OnUpdate({});
  // The changed value can still be read after the call: locals are set back when the next call
  // begins, not when this one ends.
  EXPECT_EQ(function->rawget(name), value::Num(99));
  function->_OnUpdate({});
  EXPECT_EQ(lengths, (std::vector<std::int64_t>{0, 0}));

  function->isNeedReset = false;  // now the locals carry over
  function->_OnUpdate({});
  function->_OnUpdate({});
  // The second call left one item in the list. The third therefore records 1 and pushes another,
  // and the fourth records 2.
  EXPECT_EQ(lengths, (std::vector<std::int64_t>{0, 0, 1, 2}));
  EXPECT_EQ(function->rawget(name), value::Num(99));
}

TEST_F(FunctionCallTest, StopEmptiesTheNodesAndAGlobalFunctionsResetIsIdle) {
  CompileAndRun();
  function->_OnUpdate({value::Num(2), value::Num(3)});
  function->Reset();  // a member function: node states go back
  EXPECT_TRUE(add->outputResults.empty());
  EXPECT_EQ(add->inputsAtReset, 2u);

  auto global = BlueFunction::Make(nullptr, "Lib", 3);
  // This function is made with a null first argument and gets its preset nodes from an explicit
  // call, which has to come before the compile.
  global->SetupPresetNode();
  ASSERT_TRUE(global->CompileCode());
  global->Run();
  EXPECT_TRUE(global->IsRunning());
  // The test declares no parameter, yet the argument still becomes output 1 of the input node.
  EXPECT_TRUE(global->_OnUpdate({value::Num(4)}));
  auto globalInput = global->NodeOf(global->startNodeUid);
  EXPECT_EQ(globalInput->GetOutputByIndex(1), value::Num(4));
  // Unlike the member function above, this one keeps its node outputs through Reset; only Stop
  // empties them.
  global->Reset();
  EXPECT_EQ(globalInput->GetOutputByIndex(1), value::Num(4)) << "Reset does nothing";
  global->Stop();
  EXPECT_FALSE(global->IsRunning());
  EXPECT_TRUE(globalInput->outputResults.empty()) << "Stop stops the nodes";
}

TEST_F(FunctionCallTest, ALocalThatCannotBeMadeFailsTheCompile) {
  auto local = function->CreateVariable();
  // A local of type Node has no value to start from, and the compile reports that and fails.
  local->SetBaseRttiName(Value("Node"));
  ASSERT_FALSE(function->CompileCode());
  EXPECT_TRUE(log.Contains("function " + function->GetName() + " local variable " + local->GetDisplayName() +
                           " value is nil"));
  function->Run();
  EXPECT_FALSE(function->_OnUpdate({})) << "a failed compile leaves nothing to call";
}

TEST_F(FunctionCallTest, ABrokenChainFailsTheCompile) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<Refusing>();
  cls->nodeName = "broken";
  cls->RegisterExecInput(1, "in");
  rt->Get<BlueNodeClasses>().Register("tests.nodes.broken", cls);
  auto broken = function->AddBluePrintNode(Value("tests.nodes.broken"), 0, 0);
  // The first link on this exec output is the one to the output node. It is removed so that the
  // chain leads into the refusing node instead.
  function->DeleteBlueLink(IntField(
      *add->execOutputs->rawget(1).asTable()->rawget("links").asTable()->rawget(1).asTable(), "linkUid"));
  Link(add->execOutputs, 1, broken->execInputs, 1);
  EXPECT_FALSE(function->CompileCode());
  EXPECT_TRUE(log.Contains("[CompileCode] fail to _DoExecDependency of BlueFunction " + function->GetName()));

  // The owner's compile fails with it, and says which function.
  EXPECT_FALSE(bp->CompileCode());
  // A position of 0 means that the message begins with this text; more may follow it. A missing
  // message reads as empty and fails the check.
  EXPECT_EQ(bp->GetErrorMessage().value_or("").find("function " + function->GetName() + " compile error! "),
            0u);
}

}  // namespace
}  // namespace glimmora::blueprint
