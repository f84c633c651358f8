// Blueprints run from the plans their compile makes: what a run does through a plan is what the
// dynamic chain walk does (pulls run again on every pull and are read as they ran, chain nodes give
// the outputs of their last run, calls made inside a chain run their own chains), and a plan follows
// compiled links changed after the compile. The figures expected are worked out from the graphs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/terminal_nodes.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// Builds graphs along one exec chain that starts at the tick event. Then and SetMember append to
// the chain and move `last`, while AddTo and Counter make nodes that run only when something on
// the chain pulls them. The helpers link data from output 1 of the producer.
class RunPlanTest : public GraphTest {
 protected:
  RunPlanTest() {
    // With no exec pins, a counter runs only when it is pulled, so its run count is the number of
    // pulls.
    Declare("counter", [this](BlueNodeClass& k) { k.RegisterOutput(1, Value(c.FloatType), "n"); });
    Declare("echo", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.AnyType), "x");
      k.RegisterOutput(1, Value(c.AnyType), "y");
    });
    Declare("fork", [this](BlueNodeClass& k) {
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "a");
      k.RegisterExecOutput(2, "b");
    });
    // Having both exec pins and an output, a step runs at its place in the chain and is only read
    // by the nodes linked to its output.
    Declare("step", [this](BlueNodeClass& k) {
      k.RegisterOutput(1, Value(c.FloatType), "runs");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "then");
    });
    tick = Lib("bluecore.bluenodes.event.tick");
    last = tick;
  }
  BlueNodePtr Lib(const char* path) { return bp->AddBluePrintNode(Value(path), 0, 0); }
  void Data(const BlueNodePtr& from, const BlueNodePtr& to, std::int64_t input) {
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(from->outputs, 1), PinUid(to->inputs, input)));
  }
  // Answers the uid of the new link, or 0 when the link was refused. A function that returns a
  // value cannot use ASSERT, hence EXPECT and the check for null.
  std::int64_t Exec(const BlueNodePtr& from, const BlueNodePtr& to, std::int64_t output = 1) {
    value::TablePtr link = bp->LinkPinToPin(PinUid(from->execOutputs, output), PinUid(to->execInputs, 1));
    EXPECT_TRUE(link);
    return link ? link->rawget(blueprint_defined::LINK_UID).asInteger().value_or(0) : 0;
  }
  void Literal(const BlueNodePtr& node, std::int64_t input, Value literal) {
    bp->SetInputPinLiteral(PinUid(node->inputs, input), std::move(literal));
  }
  // The next node on the tick's chain.
  template <class Node>
  Node Then(Node node) {
    Exec(last, node);
    last = node;
    return node;
  }
  // A member setter on the tick's chain, its value from `value`.
  BlueNodePtr SetMember(const std::string& name, const BlueNodePtr& value) {
    // Input 1 of the setter is the member's name and input 2 its value.
    BlueNodePtr set = Then(Lib("bluecore.engine.set_member"));
    Literal(set, 1, Value(name));
    Data(value, set, 2);
    return set;
  }
  // An adder of a producer and a literal number.
  BlueNodePtr AddTo(const BlueNodePtr& producer, double number) {
    BlueNodePtr add = Lib("bluecore.math.add");
    Data(producer, add, 1);
    Literal(add, 2, value::Num(number));
    return add;
  }
  // A pure node counting its runs: 1, 2, 3, ...
  std::shared_ptr<ProbeNode> Counter() {
    auto node = Add("counter");
    // The lambda is stored in the node it reads, so it captures a raw pointer: a shared one would
    // make the node own itself and never be freed. ProbeNode raises runs before it calls the
    // operation, so the first answer is 1.
    node->operation = [node = node.get()](const value::Values&) {
      return value::Values{value::Num(node->runs)};
    };
    return node;
  }
  // The graph has to be complete by now. Tests that change it later do so on the compiled links,
  // with setExecOutput or SetDependencyInputsNode.
  void Start() {
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode());
    bp->Run();
  }
  Value Member(const char* name) const { return bp->rawget(name); }

  BlueNodePtr tick, last;
};

TEST_F(RunPlanTest, TheCompileMakesThePlanInWhichConstantsTakeNoStep) {
  SetMember("sum", AddTo(tick, 1.0));
  Start();
  const std::shared_ptr<const RunPlan>& plan = bp->EventEntries.at("_OnTick").plan;
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->StepCount(), 2u) << "the adder and the setter; the literals and the event take none";
  bp->Update(0.5);
  EXPECT_EQ(Member("sum"), value::Num(1.5));
}

TEST_F(RunPlanTest, EachPullRunsTheProducerAgainAndIsReadAsItRan) {
  auto counter = Counter();
  // Adding 0 passes the count through, so each member below shows which pull it was given.
  BlueNodePtr once = AddTo(counter, 0.0);
  SetMember("first", once);
  SetMember("second", once);  // the same adder, pulled again
  BlueNodePtr both = Lib("bluecore.math.add");
  Data(once, both, 1);
  Data(once, both, 2);
  SetMember("both", both);  // pulls 3 and 4
  auto echo = Add("echo");
  echo->operation = [](const value::Values& args) { return value::Values{value::Arg(args, 0)}; };
  // The order of reading matters here. The sum takes 5 from the adder, then the echo pulls the
  // same adder and leaves 6 in its outputs. If the first input were read only when the sum is
  // taken, the result would be 6 + 6 = 12 rather than 11.
  Data(once, echo, 1);
  BlueNodePtr around = Lib("bluecore.math.add");
  Data(once, around, 1);  // pull 5, read in place
  Data(echo, around, 2);  // the echo pulls the adder again (6) before the sum is taken
  SetMember("around", around);
  Start();
  bp->Update(0.1);
  EXPECT_EQ(Member("first"), value::Num(1.0));
  EXPECT_EQ(Member("second"), value::Num(2.0));
  EXPECT_EQ(Member("both"), value::Num(3.0 + 4.0));
  EXPECT_EQ(Member("around"), value::Num(5.0 + 6.0));
  // One pull each for first and second, two for both and two for around.
  EXPECT_EQ(counter->runs, 6);
}

TEST_F(RunPlanTest, AChainNodeGivesTheOutputsOfItsLastRun) {
  auto step = Add("step");
  step->operation = [node = step.get()](const value::Values&) {
    return value::Values{value::Num(node->runs)};
  };
  // This setter stands ahead of the step on the chain, so it reads what the step left in the frame
  // before; the one after it reads the current frame.
  SetMember("before", AddTo(step, 10.0));
  Then(step);
  SetMember("after", AddTo(step, 10.0));
  Start();
  bp->Update(0.1);
  EXPECT_EQ(Member("before"), value::Num(10.0)) << "no outputs before its first run";
  EXPECT_EQ(Member("after"), value::Num(11.0));
  bp->Update(0.1);
  // The second frame reads 1 from the first run, giving 11, before the step runs again and gives
  // 12.
  EXPECT_EQ(Member("before"), value::Num(11.0));
  EXPECT_EQ(Member("after"), value::Num(12.0));
  bp->Reset();  // outputs cleared: read absent again
  bp->Update(0.1);
  EXPECT_EQ(Member("before"), value::Num(10.0));
  // Reset clears the outputs but not the probe's run count, so the third run answers 3 and the sum
  // is 13.
  EXPECT_EQ(Member("after"), value::Num(13.0));
}

TEST_F(RunPlanTest, CompiledLinksChangedAfterTheCompileAreFollowed) {
  BlueNodePtr sum = AddTo(tick, 10.0);
  BlueNodePtr set = SetMember("late", sum);
  auto extra = Add("step");
  Start();
  bp->Update(0.5);
  EXPECT_EQ(Member("late"), value::Num(10.5));
  // The constant takes the place of the literal 10 on input 2, so the sum becomes 0.5 + 3.
  sum->SetDependencyInputsNode(2, ConstantNode::Make(value::Int(3)), 0);
  bp->Update(0.5);
  EXPECT_EQ(Member("late"), value::Num(3.5)) << "an integer constant, read as a number";
  sum->SetDependencyInputsNode(2, ConstantNode::Make(Value("x")), 0);
  bp->Update(0.5);
  EXPECT_EQ(Member("late"), value::Num(0.5)) << "a text constant, read as 0";
  // The setter ended the chain until now. The extra node has been through three frames unreached,
  // so one run means that the new link was followed at the next update.
  set->setExecOutput(1, extra, 1);
  bp->Update(0.5);
  EXPECT_EQ(extra->runs, 1);
}

TEST_F(RunPlanTest, ACallInsideAChainRunsItsOwnChainAndTheOuterOneGoesOn) {
  auto caller = Then(Add("step"));
  SetMember("outer", AddTo(tick, 1.0));
  auto custom = Add("step");
  // Listing the node as a custom event is what gives it an entry of its own at the compile, called
  // by the event prefix and the node's uid.
  bp->_customEventNodeArray.push_back(custom);
  const std::string name = std::string(blueprint_defined::EVENT_PREFIX) + std::to_string(custom->uid);
  auto counter = Counter();
  BlueNodePtr set = bp->AddBluePrintNode(Value("bluecore.engine.set_member"), 0, 0);
  Exec(custom, set);
  Literal(set, 1, Value("inner"));
  Data(AddTo(counter, 100.0), set, 2);
  int depth = 0;
  custom->operation = [&](const value::Values&) {
    // The depth goes 1, 2, 3 and the third run makes no further call, so each call from outside
    // gives three runs. The counter is lowered again on the way out, ready for the next outside
    // call.
    if (++depth < 3) bp->CallEntry(name);  // the custom event calls itself twice more
    --depth;
    return value::Values{};
  };
  bool reentered = false;
  caller->operation = [&](const value::Values&) {
    bp->CallEntry(name);
    if (!reentered) {
      // The flag is set before the call: the entry leads back to this operation, which would
      // otherwise call itself without end.
      reentered = true;
      bp->CallEntry("_OnTick", value::Num(5.0));  // its own entry again, once
    }
    return value::Values{};
  };
  Start();
  bp->Update(0.5);
  // The tick from Update and the nested one each run the caller, and each caller run calls the
  // custom event once: 2 times 3 runs.
  EXPECT_EQ(custom->runs, 3 * 2);
  EXPECT_EQ(Member("inner"), value::Num(100.0 + 6.0)) << "each call's setter runs after the calls it made";
  // The nested tick leaves 5 in the event's outputs. When the outer chain goes on, its adder reads
  // that 5, not the 0.5 it was started with, so both setters write 6.
  EXPECT_EQ(Member("outer"), value::Num(6.0)) << "the event's outputs are its last call's";
  EXPECT_EQ(caller->runs, 2);
}

TEST_F(RunPlanTest, TheEditorTracesTheLinksAChainPasses) {
  // The mode is switched on before the nodes are linked and compiled, and back off at the end of
  // the test.
  SetEditor(true);
  auto a = Add("step"), b = Add("step");
  const std::int64_t first = Exec(tick, a), second = Exec(a, b);
  Start();
  bp->Update(0.1);
  EXPECT_EQ(bp->execLinkList.Links(), (std::vector<std::int64_t>{first, second}));
  SetEditor(false);
}

// A long play: the trace keeps every frame's links until the stop, in order, and holds each distinct
// pass of the chain once (here two, as a node takes one output or the other frame by frame).
TEST_F(RunPlanTest, TheEditorTraceOfALongPlayKeepsEveryFrameUntilTheStop) {
  SetEditor(true);
  auto a = Add("fork"), b = Add("step"), c = Add("step");
  const std::int64_t toA = Exec(tick, a), toB = Exec(a, b, 1), toC = Exec(a, c, 2);
  a->operation = [a = a.get()](const value::Values&) {
    // The operation picks the exec output that _OnNextBranch answers for the same run. As runs is
    // already raised, the third, sixth and later multiples of three take output 2.
    a->branch = a->runs % 3 == 0 ? 2 : 1;
    return value::Values{};
  };
  Start();
  std::vector<std::int64_t> expected;
  for (int frame = 0; frame < 300; ++frame) {
    bp->Update(0.1);
    expected.push_back(toA);
    // Run number is frame + 1, so frame 2 is the third run and passes to c. The two distinct
    // passes are therefore {toA, toB} and {toA, toC}.
    expected.push_back(frame % 3 == 2 ? toC : toB);  // the fork's third, sixth ... run
  }
  // The trace is compared before Stop, which empties it.
  EXPECT_EQ(bp->execLinkList.Links(), expected);
  EXPECT_EQ(bp->execLinkList.DistinctPasses(), 2u);
  bp->Stop();
  EXPECT_TRUE(bp->execLinkList.empty());
  SetEditor(false);
}

TEST_F(RunPlanTest, AChainReachingAnotherGraphRunsTheDynamicWay) {
  auto step = Then(Add("step"));
  Start();
  std::shared_ptr<BluePrint> other = BluePrint::Make();
  BlueNodePtr elsewhere = other->AddBluePrintNode(Value("tests.nodes.step"), 0, 0);
  // The step's compiled exec output now leads to a node that belongs to another blueprint. The
  // next update drops the plan of this entry, yet still runs both nodes once.
  step->setExecOutput(1, elsewhere, 1);
  bp->Update(0.1);
  EXPECT_FALSE(bp->EventEntries.at("_OnTick").plan);
  EXPECT_EQ(std::static_pointer_cast<ProbeNode>(elsewhere)->runs, 1);
  EXPECT_EQ(step->runs, 1);
}

// The node library's graph of the blueprint benchmark, with literals that take both branches, written
// into `graph`; its chain ends in `last` when one is given.
void BuildLibraryChain(BluePrint& graph, const BlueNodePtr& last = nullptr) {
  auto node = [&](const char* path) { return graph.AddBluePrintNode(Value(path), 0, 0); };
  auto uid = [](const value::TablePtr& list, std::int64_t argId) {
    return list->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
  };
  auto data = [&](const BlueNodePtr& from, const BlueNodePtr& to, std::int64_t input) {
    graph.LinkPinToPin(uid(from->outputs, 1), uid(to->inputs, input));
  };
  BlueNodePtr tick = node("bluecore.bluenodes.event.tick"), previous = tick;
  // Each round doubles t + k and compares the result with 0.5. When greater, the branch goes
  // straight to the v setter; otherwise it passes the not setter first and then joins the same v
  // setter. So v is written in each frame, and not only when the comparison fails.
  for (int i = 1; i <= 6; ++i) {
    BlueNodePtr first = node("bluecore.math.add"), second = node("bluecore.math.add");
    BlueNodePtr greater = node("bluecore.math.greater"), branch = node("bluecore.logic.branch");
    BlueNodePtr set = node("bluecore.engine.set_member"), otherwise = node("bluecore.engine.set_member");
    data(tick, first, 1);
    // The k of rounds 1 to 6 are -2.5, -1, -0.5, 1, 1.5 and 3: odd rounds use a number and even
    // ones an integer, so both kinds of literal pass through the adder.
    graph.SetInputPinLiteral(uid(first->inputs, 2), i % 2 ? value::Num(i - 3.5) : value::Int(i - 3));
    data(first, second, 1);
    data(first, second, 2);
    data(second, greater, 1);
    graph.SetInputPinLiteral(uid(greater->inputs, 2), value::Num(0.5));
    data(greater, branch, 1);
    graph.SetInputPinLiteral(uid(set->inputs, 1), Value("v" + std::to_string(i)));
    data(second, set, 2);
    graph.SetInputPinLiteral(uid(otherwise->inputs, 1), Value("not" + std::to_string(i)));
    // The member takes the comparison's own answer, so it is false when written and absent until
    // then.
    data(greater, otherwise, 2);
    graph.LinkPinToPin(uid(previous->execOutputs, 1), uid(branch->execInputs, 1));
    graph.LinkPinToPin(uid(branch->execOutputs, 1), uid(set->execInputs, 1));
    graph.LinkPinToPin(uid(branch->execOutputs, 2), uid(otherwise->execInputs, 1));
    graph.LinkPinToPin(uid(otherwise->execOutputs, 1), uid(set->execInputs, 1));
    previous = set;
  }
  graph.Awake();
  graph.CompileCode();
  // This edits the compiled links, so it comes after CompileCode. `previous` is by now the v
  // setter of the last round.
  if (last) previous->setExecOutput(1, last, 1);
  graph.Run();
}

TEST_F(RunPlanTest, CompiledStepsDoWhatTheNodesDoThroughUpdate) {
  std::shared_ptr<BluePrint> planned = BluePrint::Make(), dynamic = BluePrint::Make();
  BuildLibraryChain(*planned);
  // The added last node belongs to bp, another graph, which keeps this copy from running by a
  // plan. Apart from that node, both copies are built alike.
  BuildLibraryChain(*dynamic, bp->AddBluePrintNode(Value("tests.nodes.step"), 0, 0));
  // The times take both sides of the branches. At -4.0 each comparison fails; at 0.75 round 3
  // gives (0.75 - 0.5) * 2 = 0.5 exactly, which is not greater than 0.5.
  for (double frameTime : {0.016, 0.75, 2.5, -4.0, 1.25}) {
    planned->Update(frameTime);
    dynamic->Update(frameTime);
    // Without these two checks both copies could run the same way, and comparing them would show
    // nothing.
    ASSERT_TRUE(planned->EventEntries.at("_OnTick").plan);
    ASSERT_FALSE(dynamic->EventEntries.at("_OnTick").plan);
    for (int i = 1; i <= 6; ++i)
      for (const std::string& name : {"v" + std::to_string(i), "not" + std::to_string(i)}) {
        SCOPED_TRACE(name + " after a frame of " + std::to_string(frameTime));
        EXPECT_EQ(planned->rawget(name), dynamic->rawget(name));
        // The kind is compared on its own, so that a result of the same value but another kind
        // does not pass unnoticed.
        EXPECT_EQ(planned->rawget(name).kind(), dynamic->rawget(name).kind());
      }
  }
  EXPECT_EQ(planned->rawget("v6"), value::Num((1.25 + 3.0) * 2.0))
      << "(t + 3) twice, the 3 an integer literal";
  EXPECT_EQ(planned->rawget("not1"), value::Bool(false)) << "(1.25 - 2.5) twice is no more than 0.5";
}

TEST_F(RunPlanTest, AMemberIsWrittenWhateverBecameOfItBetweenRuns) {
  SetMember("m", AddTo(tick, 0.0));
  SetMember("_version", AddTo(tick, 1.0));  // a bound field of the blueprint
  auto name = Add("echo");
  name->operation = [](const value::Values&) { return value::Values{Value("named")}; };
  BlueNodePtr named = Then(Lib("bluecore.engine.set_member"));
  // The setter's name comes from a node here, not from a literal, so it can differ from one run to
  // the next.
  Data(name, named, 1);
  Data(tick, named, 2);
  Start();
  bp->Update(0.25);
  EXPECT_EQ(Member("m"), value::Num(0.25));
  EXPECT_EQ(bp->_version, value::Num(1.25));
  EXPECT_EQ(Member("named"), value::Num(0.25));
  bp->rawset("m", Value());
  bp->Update(0.5);
  EXPECT_EQ(Member("m"), value::Num(0.5)) << "erased, then written again";
  bp->rawset("m", Value());
  // The member is erased and made again under a key built from a fresh string, so a setter that
  // kept hold of the earlier entry would write to the wrong place.
  bp->rawset(Value(std::string("m")), Value("a script's"));
  bp->Update(0.75);
  EXPECT_EQ(Member("m"), value::Num(0.75)) << "made again by another text of the name";
  name->operation = [](const value::Values&) { return value::Values{value::Int(3)}; };
  bp->Update(1.0);
  // The 0.75 is from the frame before: with the integer 3 as its name, the setter neither touches
  // the old member nor makes one under 3.
  EXPECT_EQ(Member("named"), value::Num(0.75)) << "a name that is no text writes nothing";
  EXPECT_TRUE(bp->rawget(value::Int(3)).isAbsent());
}

TEST_F(RunPlanTest, NumberNodesLeaveTheirOwnOutputsWhateverWasWrittenThereBetweenFrames) {
  // The adder is pulled twice in a frame when the branch takes its first output: once through the
  // comparison and once by the setter.
  BlueNodePtr sum = AddTo(tick, 1.0);
  BlueNodePtr more = Lib("bluecore.math.greater");
  Data(sum, more, 1);
  Literal(more, 2, value::Num(0.5));
  BlueNodePtr branch = Then(Lib("bluecore.logic.branch"));
  Data(more, branch, 1);
  SetMember("sum", sum);  // on the branch's first exec output; its second leads nowhere
  Start();
  struct Frame {
    double time;
    value::Values written;  // into both nodes' outputs before the frame
  };
  // Outputs are left empty, of another kind, absent or with one value too many. After the frame
  // each node must again hold exactly one value of its own kind.
  const std::vector<Frame> frames = {
      {0.25, {}},
      {0.5, {Value("text")}},
      {-2.0, {value::Num(9.0), value::Num(8.0)}},
      {0.75, {value::Bool(true)}},
      {1.0, {value::Int(7)}},
      {-3.0, {Value()}},
      {1.5, {value::Num(6.0)}},
  };
  // Carries the expected member across frames. At -2.0 the sum is -1, the comparison fails and the
  // member keeps the 1.5 of the frame before.
  Value member;
  for (const Frame& frame : frames) {
    SCOPED_TRACE("a frame of " + std::to_string(frame.time));
    sum->outputResults = frame.written;
    more->outputResults = frame.written;
    bp->Update(frame.time);
    ASSERT_EQ(sum->outputResults.size(), 1u);
    EXPECT_TRUE(sum->outputResults[0].isNumber());
    EXPECT_EQ(sum->GetOutputByIndex(1), value::Num(frame.time + 1.0));
    ASSERT_EQ(more->outputResults.size(), 1u);
    EXPECT_EQ(more->outputResults[0], value::Bool(frame.time + 1.0 > 0.5));
    if (frame.time + 1.0 > 0.5) member = value::Num(frame.time + 1.0);
    EXPECT_EQ(Member("sum"), member) << "written only on the branch's first output";
  }
  // An edit of the adder's compiled links: the blueprint makes its plan again.
  sum->SetDependencyInputsNode(2, ConstantNode::Make(value::Num(-10.0)), 0);
  // The literal 1 has become -10, so 11 gives 1, which is greater than 0.5 and is written.
  bp->Update(11.0);
  ASSERT_TRUE(bp->EventEntries.at("_OnTick").plan);
  EXPECT_EQ(sum->GetOutputByIndex(1), value::Num(1.0));
  EXPECT_EQ(Member("sum"), value::Num(1.0));
  more->outputResults = {Value("text")};
  // Now 10 - 10 = 0 fails the comparison: the text put into its outputs is replaced by false, and
  // the member keeps its 1.
  bp->Update(10.0);
  EXPECT_EQ(more->GetOutputByIndex(1), value::Bool(false));
  EXPECT_EQ(Member("sum"), value::Num(1.0)) << "the branch's second output leads nowhere";
}

}  // namespace
}  // namespace glimmora::blueprint
