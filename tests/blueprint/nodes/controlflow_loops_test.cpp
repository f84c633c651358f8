// "For In Range", "For Loop Break" and "For Loop Break New": the body run once per count or element
// within one execution, in order or shuffled, broken off through "Break", and refusing to start again
// from its own body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/controlflow/loop_nodes.h"
#include "controlflow_support.h"
#include "core/helpers/shared_random.h"
#include "core/members/member_register.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;

// What a loop's body saw: "first second" of its two outputs per iteration (traced as "o first" and
// "e second"), then "done nil".
std::vector<std::string> Seen(const corelib::LogCapture& log) {
  std::vector<std::string> out;
  const std::string trace = "[trace] ";
  for (const auto& line : log.Lines()) {
    // Other log lines, such as the loop's own messages, are not part of what the body saw.
    if (!line.text.starts_with(trace)) continue;
    const std::string seen = line.text.substr(trace.size());
    // Joins the two traces of one iteration: "o a" followed by "e 1" becomes "a 1". An "e" line
    // with nothing before it is kept as an entry of its own, since there is no last element to
    // extend.
    if (seen.starts_with("e ") && !out.empty())
      out.back() += " " + seen.substr(2);
    else
      out.push_back(seen.starts_with("o ") ? seen.substr(2) : seen);
  }
  return out;
}

// Loop builds the graph, Run compiles and enters it, and Again enters it once more without
// compiling, which keeps the loop node's state between passes. `built` carries the nodes from one
// step to the next.
class LoopNodes : public testing::FlowTest {
 protected:
  // The loop `file` entered on "Exec"; its body traces its outputs 1 and 2 ("o" and "e") and
  // "Completed" traces "done". With `breakAt`, a "SwitchOnInt" on output 2 in the body sends
  // iteration `breakAt` to the loop's "Break"; with `reenter` the body reaches the loop's "Exec" again.
  testing::BuiltNodes Loop(const char* file, std::map<std::int64_t, Value> literals,
                           std::optional<std::int64_t> breakAt = {}, bool reenter = false) {
    GraphDescription d;
    d.nodes.push_back({"loop", testing::Flow(file), std::move(literals)});
    d.nodes.push_back({"first", kTracePath, {{1, Value("o")}}});
    d.nodes.push_back({"body", kTracePath, {{1, Value("e")}}});
    d.nodes.push_back({"done", kTracePath, {{1, Value("done")}}});
    // "first" runs before "body", so the "o" line of an iteration is logged ahead of its "e" line,
    // the order Seen relies on to pair them.
    d.links = {Exec("loop", 1, "first"), Exec("first", 1, "body"), Data("loop", 1, "first", 2),
               Data("loop", 2, "body", 2), Exec("loop", 2, "done")};
    if (breakAt) {
      // The extra exec output gives the switch the output 2 that is linked to the loop's "Break"
      // below. The switch comes after both traces, so the iteration that breaks is still seen in
      // full.
      d.nodes.push_back({"switch", testing::Flow("switch_on_int"), {}, {"moreExecOutput"}});
      d.links.push_back(Exec("body", 1, "switch"));
      d.links.push_back(Data("loop", 2, "switch", 1));
      d.links.push_back(Exec("switch", 2, "loop", 2));
    }
    // Leads back to "Exec" while the loop is still inside its body, the case it has to refuse.
    if (reenter) d.links.push_back(Exec("body", 1, "loop", 1));
    testing::Entered(d, "loop");
    testing::BuiltNodes nodes = BuildGraph(*bp, d);
    // Makes `breakAt` the number that the switch's output 2 answers to. With 2, iteration 1 passes
    // by and iteration 2 reaches "Break".
    if (breakAt) core::SetScriptValue(Value(nodes.at("switch")), "startVal", value::Int(*breakAt));
    built = nodes;
    return nodes;
  }
  // Compiles the graph made by Loop (after any retyping), runs its entry and answers what it traced
  // (the log keeps what the run logged until the next run).
  std::vector<std::string> Run() {
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    return Again();
  }
  // Runs the entry of the compiled graph again.
  std::vector<std::string> Again() {
    // Clearing first limits both the answer and any later look at the log to this one run.
    log.Clear();
    RunEntered(built, "loop");
    return Seen(log);
  }
  // An array loop over `elements` (strings), its "Array" input typed and given them as literal.
  std::vector<std::string> OverArray(const char* file, const std::vector<std::string>& elements,
                                     std::optional<std::int64_t> breakAt = {}, bool reenter = false) {
    // The order matters: the graph has to exist before its "Array" input can be typed, and the
    // type and the literal are set before Run compiles.
    Loop(file, {}, breakAt, reenter);
    BlueNode& loop = *built.at("loop");
    Typed(loop, Value(c.StringType));
    value::TablePtr array = value::Table::Make();
    for (const std::string& e : elements) array->push(Value(e));
    // Literals are set by pin uid, not by argument number, so the uid is looked up from input 1.
    const std::int64_t pin = loop.inputs->rawget(1).asTable()->rawget("uid").asInteger().value_or(0);
    bp->SetInputPinLiteral(pin, Value(array));
    return Run();
  }

  testing::BuiltNodes built;
};

TEST_F(LoopNodes, ForInRangeCountsFromOneWhateverTheStart) {
  struct Case {
    const char* name;
    std::int64_t start, end;
    std::vector<std::string> seen;
  };
  // The range only gives the number of iterations, end - start + 1: 5..7 makes 3, -1..0 makes 2
  // and 4..4 makes 1. For 3..1 it is -1, so no body runs, yet "Completed" still fires.
  const std::vector<Case> cases = {
      {"1..3", 1, 3, {"1 1", "2 2", "3 3", "done nil"}},
      {"5..7", 5, 7, {"1 1", "2 2", "3 3", "done nil"}},
      {"-1..0", -1, 0, {"1 1", "2 2", "done nil"}},
      {"4..4", 4, 4, {"1 1", "done nil"}},
      {"3..1", 3, 1, {"done nil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Loop("for_in_range", {{1, value::Int(c.start)}, {2, value::Int(c.end)}});
    EXPECT_EQ(Run(), c.seen);
  }
}

TEST_F(LoopNodes, ForInRangeShufflesItsOrderAndTheShufflesAccumulate) {
  // The loop draws from the runtime's shared generator, so a second one with the same seed
  // foretells its order as long as nothing else draws in between.
  rt->Get<core::SharedRandom>().Seed(7);
  core::SharedRandom reference;
  reference.Seed(7);
  Loop("for_in_range", {{1, value::Int(1)}, {2, value::Int(5)}, {3, value::Bool(true)}});
  std::vector<std::int64_t> order = {1, 2, 3, 4, 5};
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    reference.PartialShuffle(order);
    // The second pass goes through Again so that the loop starts from the order its first pass
    // left.
    const std::vector<std::string> seen = pass == 1 ? Run() : Again();
    std::vector<std::string> expected;
    // Output 1 is the shuffled number and output 2 the plain position. If the order began with 4,
    // the first entry would be "4 1".
    for (size_t p = 0; p < order.size(); ++p)
      expected.push_back(std::to_string(order[p]) + " " + std::to_string(p + 1));
    expected.push_back("done nil");
    EXPECT_EQ(seen, expected);
  }
  // The node's own list has been shuffled twice in place, like the reference.
  EXPECT_EQ(As<ForInRange>(built, "loop")._indexArray, order);
}

TEST_F(LoopNodes, ForInRangeBrokenOffInItsSecondIterationCompletes) {
  // Breaks in iteration 2 of 3: its traces are already written, iteration 3 is dropped, and
  // "Completed" runs as after a full loop.
  Loop("for_in_range", {{1, value::Int(1)}, {2, value::Int(3)}}, 2);
  EXPECT_EQ(Run(), (std::vector<std::string>{"1 1", "2 2", "done nil"}));
  EXPECT_TRUE(log.Contains("for break it, exec=2; order=2"));
  auto& loop = As<ForInRange>(built, "loop");
  // Both flags are down again after a broken loop, so the node can be entered anew.
  EXPECT_FALSE(loop._isRunning);
  EXPECT_FALSE(loop._isAbort);
  // Input 2 is "Break". With no loop running it still raises the abort flag, which the next part
  // of the test follows up on a new graph.
  loop.Update(2);
  EXPECT_TRUE(loop._isAbort);
  loop._indexArray.clear();
  Fresh();
  Loop("for_in_range", {{1, value::Int(1)}, {2, value::Int(3)}});
  // The break comes before the loop has been entered at all. All three iterations must run
  // afterwards, so the flag it raised may not carry over into the run.
  As<ForInRange>(built, "loop").Update(2);
  EXPECT_EQ(Run(), (std::vector<std::string>{"1 1", "2 2", "3 3", "done nil"}))
      << "a break while no loop runs does not reach the next";
}

TEST_F(LoopNodes, ALoopReachedFromItsOwnBodyLogsAndGoesOn) {
  struct Case {
    const char* file;
    const char* line;
  };
  for (const Case& c : {Case{"for_in_range", "[ForInRange:Update] is running"},
                        Case{"forloopbreak", "[ForLoopBreak:Update] is running"},
                        Case{"for_loop_break", "[ForLoopBreak:Update] is running"}}) {
    SCOPED_TRACE(c.file);
    Fresh();
    // The comma expression builds the range graph first and then answers its run. The array loops
    // are built and run by OverArray, here with two elements to match the range 1..2.
    const std::vector<std::string> seen =
        std::string(c.file) == "for_in_range"
            ? (Loop(c.file, {{1, value::Int(1)}, {2, value::Int(2)}}, {}, true), Run())
            : OverArray(c.file, {"a", "b"}, {}, true);
    EXPECT_EQ(seen.size(), 3u) << "two iterations, then done";
    EXPECT_EQ(seen.back(), "done nil");
    // Each iteration tries to enter the loop once and is turned away with one line. If the entry
    // were accepted, the loop would start over from inside its own first iteration.
    EXPECT_EQ(log.Count(c.line), 2u) << "once from each iteration";
  }
}

TEST_F(LoopNodes, ArrayLoopsVisitEachElementWithItsPosition) {
  struct Case {
    const char* file;
    std::vector<std::string> elements;
    std::optional<std::int64_t> breakAt;
    std::vector<std::string> seen;
    Value element, index;  // afterwards
    const char* logged;
  };
  // The two array loops differ in the type of their index output: "for_loop_break" gives an
  // integer and "forloopbreak" a floating-point number, which is why 3 is expected as Int in one
  // case and Num in the other. An empty array leaves the element empty and the index at 0.
  const std::vector<Case> cases = {
      {"for_loop_break", {"a", "b", "c"}, {}, {"a 1", "b 2", "c 3"}, Value("c"), value::Int(3), nullptr},
      {"forloopbreak", {"a", "b", "c"}, {}, {"a 1", "b 2", "c 3"}, Value("c"), value::Num(3.0), nullptr},
      {"for_loop_break", {"a", "b", "c"}, 2, {"a 1", "b 2"}, Value("b"), value::Int(2), "for break it, 3"},
      {"forloopbreak", {}, {}, {}, Value(), value::Num(0.0), nullptr},
      {"for_loop_break", {}, {}, {}, Value(), value::Int(0), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.elements.size()) +
                 (c.breakAt ? " broken" : ""));
    Fresh();
    log.Clear();
    std::vector<std::string> expected = c.seen;
    // "Completed" is expected in every case, also after a break and for an empty array.
    expected.push_back("done nil");
    std::vector<std::string> seen = OverArray(c.file, c.elements, c.breakAt);
    EXPECT_EQ(seen, expected);
    BlueNode& loop = *built.at("loop");
    // The outputs keep the values of the last iteration that ran: after the break at 2 that is "b"
    // and 2, not the end of the array.
    EXPECT_EQ(loop.GetOutputByIndex(1), c.element);
    EXPECT_EQ(loop.GetOutputByIndex(2), c.index);
    // A null `logged` means that the case expects no particular line.
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST_F(LoopNodes, TheBodyRunsFromThePlanOfTheLoopsChains) {
  Loop("for_in_range", {{1, value::Int(1)}, {2, value::Int(2)}});
  EXPECT_EQ(Run(), (std::vector<std::string>{"1 1", "2 2", "done nil"}));
  const RunPlan* plan = bp->ChainPlanOf(*built.at("loop"));
  ASSERT_NE(plan, nullptr);
  EXPECT_GT(plan->StepCount(), 0u);
  // Compares addresses: asking twice must give the same plan object, not an equal one built anew.
  EXPECT_EQ(bp->ChainPlanOf(*built.at("loop")), plan) << "kept while the compiled links stay";
  // Compiling once more in editor mode has the plan made again, so `plan` is not used past this
  // point. The flag is set back before the loop runs, and the trace must be the same as before.
  SetEditor(true);
  ASSERT_TRUE(bp->CompileCode());
  SetEditor(false);
  EXPECT_EQ(Again(), (std::vector<std::string>{"1 1", "2 2", "done nil"})) << "a plan made again";
}

TEST_F(LoopNodes, ARangeWithoutACountRunsNoBodyAndCompletes) {
  GraphDescription d;
  // "Get" out of range yields nothing for "End".
  d.nodes.push_back({"none", NodePath("array", "get_array_element_by_index"), {{2, value::Int(1)}}});
  // Loop makes a graph description of its own, so this node is built separately into the same
  // blueprint, added to `built`, and linked to "End" by pin uids afterwards.
  testing::BuiltNodes nodes = testing::BuildGraph(*bp, d);
  // "End" gets no literal; its value can come only from the link made below.
  Loop("for_in_range", {{1, value::Int(1)}});
  for (auto& [key, node] : nodes) built[key] = node;
  const auto uid = [](const value::TablePtr& pins, std::int64_t argId) {
    return pins->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
  };
  ASSERT_TRUE(bp->LinkPinToPin(uid(built.at("none")->outputs, 1), uid(built.at("loop")->inputs, 2)));
  // With nothing arriving at "End" there is no count to run to. The loop treats that as no
  // iterations and still goes on to "Completed".
  EXPECT_EQ(Run(), std::vector<std::string>{"done nil"});
  EXPECT_TRUE(log.Contains("[GetArrayElementByIndex] out of range: index = 1, length =0"));
}

}  // namespace
}  // namespace glimmora::blueprint
