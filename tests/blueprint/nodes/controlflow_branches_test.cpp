// "If Else", "If_SELVOREDITOR", "SwitchOnInt", "SwitchOnString" and the sequences: the exec output a
// chain goes on through, the case outputs the editor adds and names, and the chains run in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint_nodes/controlflow/branch_nodes.h"
#include "blueprint_nodes/controlflow/sequence_nodes.h"
#include "controlflow_support.h"
#include "core/members/member_register.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kCountPath;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
namespace bd = blueprint_defined;

// `count` exec outputs added by the editor.
std::vector<std::string> Added(int count) {
  // The cast would turn a negative count into a huge size, so `count` must be 0 or more; 0 gives
  // an empty list.
  return std::vector<std::string>(static_cast<size_t>(count), std::string(bd::MORE_EXEC_OUTPUT));
}

// Tests the nodes that choose one exec output. Switch builds and runs a graph around one such node
// and keeps it in `built`; a test then hands the node a selection through _OnUpdate and asks
// _OnNextBranch for the output, or gets both from Update. Tests that change names or outputs look
// at the pins through Outputs, and compile again with Recompile where the change has to be
// checked.
class BranchNodes : public testing::FlowTest {
 protected:
  // "name|tips|deletable" of each exec output, in argId order.
  static std::vector<std::string> Outputs(BlueNode& node) {
    std::vector<std::string> out;
    // Name and tips come from the pin info, while "delAble" is on the pin table of the same argId.
    // Case 2 of an integer switch reads "Case   2|exec it case  2|del"; a pin that is absent or
    // lacks the mark ends in "-".
    for (const auto& [argId, info] : node.PinInfos(bd::PIN_EXEC_OUTPUT)) {
      value::TablePtr pin = node.execOutputs->rawget(argId).asTable();
      out.push_back(info->name + "|" + info->tips + "|" +
                    (pin && pin->rawget("delAble").truthy() ? "del" : "-"));
    }
    return out;
  }
  // Pins are deleted by uid, but the tests know them by position. The pin must exist at `argId`;
  // one without a uid gives 0.
  static std::int64_t PinUidOf(const value::TablePtr& pins, std::int64_t argId) {
    return pins->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
  }
  // A node of `file` entered once, with `cases` exec outputs added by the editor, compiled and running.
  template <class T>
  T& Switch(const char* file, int cases, const Value& selection) {
    GraphDescription d;
    // Output 1 is the default one, so the added cases start at argId 2: with 3 cases they are
    // outputs 2, 3 and 4.
    d.nodes.push_back({"node", testing::Flow(file), {{1, selection}}, Added(cases)});
    testing::Entered(d, "node");
    built = Running(d);
    return As<T>(built, "node");
  }

  // A compile of the whole graph again, as the editor makes one after a change (outside the editor a
  // blueprint compiles once, when it is loaded).
  bool Recompile() {
    // Editor mode is on for the compile alone and is put back before returning, so what the test
    // runs next behaves as outside the editor.
    SetEditor(true);
    const bool compiled = bp->CompileCode();
    SetEditor(false);
    return compiled;
  }

  testing::BuiltNodes built;
};

TEST_F(BranchNodes, IfElseTakesTrueOrFalseAndGivesTheConditionUnchanged) {
  struct Case {
    const char* name;
    Value condition;
    std::int64_t branch;
  };
  // Only false and an absent value count as false. The number 0.0 goes through output 1, unlike in
  // C++.
  const std::vector<Case> cases = {{"true", value::Bool(true), 1},
                                   {"false", value::Bool(false), 2},
                                   {"nothing", Value(), 2},
                                   {"a number", value::Num(0.0), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    GraphDescription d;
    d.nodes.push_back({"if", testing::Flow("ifelse"), {{1, c.condition}}});
    testing::Entered(d, "if");
    auto& node = As<IfElse>(Running(d), "if");
    EXPECT_EQ(node.Update(1), c.branch);
    EXPECT_EQ(node.GetOutputByIndex(1), c.condition);
  }
}

TEST_F(BranchNodes, IfElseWithoutExecLinkRunsAtEveryPullAndWithOneGivesItsLastResult) {
  for (bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "pure");
    Fresh();
    GraphDescription d;
    // The count node gives a higher number at each pull, so the traced numbers show how often "if"
    // really ran.
    d.nodes.push_back({"count", kCountPath});
    d.nodes.push_back({"if", testing::Flow("ifelse")});
    d.nodes.push_back({"seen", kTracePath, {{1, Value("seen")}}});
    d.links = {Data("count", 1, "if", 1), Data("if", 1, "seen", 2)};
    testing::Entered(d, "seen");
    if (linked) testing::Entered(d, "if");
    testing::BuiltNodes nodes = Running(d);
    // With an exec link "if" runs here, once, and both traces then read its stored 1. Without the
    // link each trace pulls it again and reads 1, then 2.
    if (linked) RunEntered(nodes, "if");
    RunEntered(nodes, "seen");
    RunEntered(nodes, "seen");
    const std::vector<std::string> pure = {TraceLine("seen", "1"), TraceLine("seen", "2")};
    const std::vector<std::string> last = {TraceLine("seen", "1"), TraceLine("seen", "1")};
    EXPECT_EQ(Traces(), linked ? last : pure);
  }
}

TEST_F(BranchNodes, IfElseIsWrittenWithVersionOneAndAnOlderNodeIsMendedWhenRead) {
  GraphDescription d;
  d.nodes.push_back({"if", testing::Flow("ifelse")});
  auto& node = As<IfElse>(testing::BuildGraph(*bp, d), "if");
  EXPECT_EQ(node.version, 1);
  Value stored;
  ASSERT_TRUE(node.GetBound("version", stored));
  EXPECT_EQ(stored, value::Int(1));

  // Without its version the node passes for an older one. The argId is set wrong as well, so that
  // reading has something to mend: 7 goes back to 1, and the version is written again.
  node.SetBound("version", Value());
  node.outputs->rawget(1).asTable()->rawset("argId", value::Int(7));
  node._OnDeserialize();
  EXPECT_EQ(node.outputs->rawget(1).asTable()->rawget("argId"), value::Int(1));
  EXPECT_EQ(node.version, 1);

  // The same wrong argId, but now with version 1 in place, so reading leaves the 7 alone.
  node.outputs->rawget(1).asTable()->rawset("argId", value::Int(7));
  node._OnDeserialize();
  EXPECT_EQ(node.outputs->rawget(1).asTable()->rawget("argId"), value::Int(7)) << "a versioned node is left";
}

TEST_F(BranchNodes, RunningModeTellsTheEditorAndWindowsFromThePhones) {
  struct Case {
    const char* flag;
    std::int64_t branch;
  };
  // Only the editor and Windows flags lead to output 1. Every other platform here, and no flag at
  // all, leads to output 2.
  const std::vector<Case> cases = {{"_SELVOREDITOR", 1}, {"_PLATFORM_WINDOWS", 1}, {"_PLATFORM_ANDROID", 2},
                                   {"_PLATFORM_IOS", 2}, {"_PLATFORM_MACOS", 2},   {nullptr, 2}};
  GraphDescription d;
  d.nodes.push_back({"mode", testing::Flow("running_mode")});
  testing::Entered(d, "mode");
  // One running node serves all the cases, so the flags have to be looked up at each update and
  // not kept from the compile.
  auto& node = As<IfSELVOREDITOR>(Running(d), "mode");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag ? c.flag : "no flag");
    if (c.flag) core::SetFlag(c.flag, value::Bool(true));
    EXPECT_EQ(node.Update(1), c.branch);
    // The flag is cleared before the next case; an editor flag left behind would keep the phones
    // on output 1.
    if (c.flag) core::SetFlag(c.flag, Value());
  }
}

TEST_F(BranchNodes, SwitchOnIntTakesTheCaseOfTheSelectionFromItsStartValue) {
  struct Case {
    const char* name;
    std::int64_t startVal;
    int cases;
    std::vector<std::pair<std::int64_t, std::int64_t>> went;  // selection -> exec output
  };
  // Inside the range the output is selection - startVal + 2, and anything else takes the default
  // output 1. From 10 with two cases, 11 gives 11 - 10 + 2 = 3, while 12 lies past the last case
  // and gives 1.
  const std::vector<Case> cases = {
      {"from 0", 0, 2, {{0, 2}, {1, 3}, {2, 1}, {-1, 1}}},
      {"from 10", 10, 2, {{10, 2}, {11, 3}, {0, 1}, {12, 1}}},
      {"from -3", -3, 3, {{-3, 2}, {-1, 4}, {0, 1}}},
      {"no case", 0, 0, {{0, 1}, {1, 1}, {-1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto& node = Switch<SwitchOnInt>("switch_on_int", c.cases, value::Int(0));
    // The start value changes while the graph runs, with no compile after it, and the next
    // selection already follows it.
    ASSERT_TRUE(core::SetScriptValue(Value(built.at("node")), "startVal", value::Int(c.startVal)));
    for (const auto& [selection, output] : c.went) {
      node._OnUpdate({value::Int(selection)});
      EXPECT_EQ(node._OnNextBranch(), output) << "selection " << selection;
    }
  }
}

TEST_F(BranchNodes, SwitchOnIntNamesItsCasesAfterTheirValuesAndOnlyTheLastMayGo) {
  auto& node = Switch<SwitchOnInt>("switch_on_int", 3, value::Int(0));
  // Case values follow on from the start value without gaps, so only the last case can be deleted;
  // taking one from the middle would shift the values behind it.
  EXPECT_EQ(Outputs(node),
            (std::vector<std::string>{"Default|Default Execute|-", "Case   0|exec it case  0|-",
                                      "Case   1|exec it case  1|-", "Case   2|exec it case  2|del"}));
  // The third case is output 4, as the default output takes argId 1.
  EXPECT_TRUE(bp->DeleteNodePin(PinUidOf(node.execOutputs, 4), bd::MORE_EXEC_OUTPUT));
  EXPECT_EQ(Outputs(node).back(), "Case   1|exec it case  1|del") << "the one before becomes deletable";

  // Setting the start value renames the cases that exist, here 0 and 1 to 10 and 11. Renaming
  // writes the tips with one space before the number, where adding a case writes two, and the
  // strings below compare exactly.
  ASSERT_TRUE(core::SetScriptValue(Value(built.at("node")), "startVal", value::Int(10)));
  EXPECT_EQ(node.startVal, 10);
  EXPECT_EQ(Outputs(node),
            (std::vector<std::string>{"Default|Default Execute|-", "Case   10|exec it case 10|-",
                                      "Case   11|exec it case 11|del"}));
  EXPECT_TRUE(bp->AddNodePin(node.uid, bd::MORE_EXEC_OUTPUT));
  // The new case is the third, so its value is 10 + 2 = 12.
  EXPECT_EQ(Outputs(node).back(), "Case   12|exec it case  12|del");
  EXPECT_EQ(core::GetScriptValue(Value(built.at("node")), "startVal"), value::Int(10));
  // A start value that is not a number is refused, and the setter says so by returning false.
  EXPECT_FALSE(core::SetScriptValue(Value(built.at("node")), "startVal", Value("ten")));
}

TEST_F(BranchNodes, SwitchOnStringMatchesTheWholeCaseNameExactly) {
  auto& node = Switch<SwitchOnString>("switch_on_string", 2, Value("None"));
  // String cases are chosen by name and not by position, so each of them may be deleted, not just
  // the last.
  EXPECT_EQ(Outputs(node),
            (std::vector<std::string>{"Default|Default Execute|-", "Case   0|exec it case  0|del",
                                      "Case   1|exec it case  1|del"}));
  node.OwnInfo(bd::PIN_EXEC_OUTPUT, 2)->ChangeName("left");
  node.OwnInfo(bd::PIN_EXEC_OUTPUT, 3)->ChangeName("right");
  // The names were changed after the first compile, so the graph is compiled again before the
  // selections are tried.
  ASSERT_TRUE(Recompile());
  // Case and trailing spaces count. The default output's own name leads to output 1, and the
  // integer 2 is not taken for an output number but falls to the default too.
  const std::vector<std::pair<Value, std::int64_t>> went = {
      {Value("left"), 2},    {Value("right"), 3}, {Value("Left"), 1}, {Value("left "), 1},
      {Value("Default"), 1}, {Value(), 1},        {value::Int(2), 1}};
  for (const auto& [selection, output] : went) {
    node._OnUpdate({selection});
    EXPECT_EQ(node._OnNextBranch(), output) << value::ToText(selection);
  }
}

TEST_F(BranchNodes, SwitchOnStringFailsTheCompileOnARepeatedCaseName) {
  auto& node = Switch<SwitchOnString>("switch_on_string", 2, Value("None"));
  // Deletes "Case   0", and "Case   1" moves up to output 2 with its name unchanged. The output
  // added next is named by its place, the second case, so it is "Case   1" again and the names now
  // repeat.
  EXPECT_TRUE(bp->DeleteNodePin(PinUidOf(node.execOutputs, 2), bd::MORE_EXEC_OUTPUT));
  EXPECT_EQ(Outputs(node).back(), "Case   1|exec it case  1|del") << "the names stay";
  EXPECT_TRUE(bp->AddNodePin(node.uid, bd::MORE_EXEC_OUTPUT));
  EXPECT_EQ(Outputs(node).back(), "Case   1|exec it case  1|del");
  EXPECT_FALSE(Recompile());
  EXPECT_EQ(node.errorWarning, "repeat string appeared!");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Compile Error"));
  node.OwnInfo(bd::PIN_EXEC_OUTPUT, 3)->ChangeName("Default");
  EXPECT_FALSE(Recompile()) << "the default output's name counts";
  node.OwnInfo(bd::PIN_EXEC_OUTPUT, 3)->ChangeName("other");
  EXPECT_TRUE(Recompile()) << bp->GetErrorMessage().value_or("");
  // The three names of the compile that passed: "Default", "Case   1" and "other".
  EXPECT_EQ(node.repeatTbl.size(), 3u);
}

TEST_F(BranchNodes, ThePropertyPanelShowsOnlyWhatTheAuthorSets) {
  auto& ints = Switch<SwitchOnInt>("switch_on_int", 1, value::Int(0));
  const Value intNode(built.at("node"));
  // The filter belongs to the node's class and is asked with an object, a field name and a value;
  // true means that the panel shows the field.
  const auto& intFilter = ints.cls().ReflectFilterFtn;
  ASSERT_TRUE(intFilter);
  EXPECT_TRUE(intFilter(intNode, "startVal", value::Int(0)));
  // The case names of an integer switch follow from its start value, so the outputs are hidden and
  // the start value alone is shown.
  EXPECT_FALSE(intFilter(intNode, bd::EXEC_OUTPUTS_INFO, Value()));
  Fresh();
  auto& strings = Switch<SwitchOnString>("switch_on_string", 1, Value("None"));
  const Value stringNode(built.at("node"));
  const auto& stringFilter = strings.cls().ReflectFilterFtn;
  ASSERT_TRUE(stringFilter);
  // For strings it is the other way round: the author writes the names, so the outputs are shown.
  EXPECT_TRUE(stringFilter(stringNode, bd::EXEC_OUTPUTS_INFO, Value()));
  EXPECT_FALSE(stringFilter(stringNode, "startVal", Value()));
  // The filter is asked about single outputs too. The default output's name stays hidden, a case
  // shows its name, and its tips are hidden.
  EXPECT_FALSE(stringFilter(Value(strings.OwnInfo(bd::PIN_EXEC_OUTPUT, 1)), "name", Value("Default")));
  EXPECT_TRUE(stringFilter(Value(strings.OwnInfo(bd::PIN_EXEC_OUTPUT, 2)), "name", Value("Case   0")));
  EXPECT_FALSE(stringFilter(Value(strings.OwnInfo(bd::PIN_EXEC_OUTPUT, 2)), "tips", Value()));
}

// Tests the nodes that run several exec outputs one after another. Build wires chosen outputs to
// trace nodes tagged with the output's number, so the order of the trace lines is the order in
// which the branches ran.
class SequenceNodes : public testing::FlowTest {
 protected:
  // A sequence of `file` with `added` more outputs, output k leading to trace "k" for each k of `wired`,
  // and a trace "after" behind the chain that reaches it.
  testing::BuiltNodes Build(const char* file, int added, const std::vector<std::int64_t>& wired) {
    GraphDescription d;
    d.nodes.push_back({"seq", testing::Flow(file), {}, Added(added)});
    // Outputs not named in `wired` stay unlinked, which lets a test leave gaps between the
    // branches.
    for (std::int64_t k : wired) {
      const std::string key = std::to_string(k);
      d.nodes.push_back({key, kTracePath, {{1, Value(key)}}});
      d.links.push_back(Exec("seq", k, key));
    }
    testing::Entered(d, "seq");
    return Running(d);
  }
};

TEST_F(SequenceNodes, EachSequenceRunsItsWiredBranchesInTurnAndEndsTheCallingChain) {
  struct Case {
    const char* file;
    int added;
    std::vector<std::int64_t> wired;
  };
  // "sequence" has two outputs of its own, so one more makes output 3. The first row leaves output
  // 2 unlinked, the second output 1 and the last output 3, and the node must pass over each gap.
  const std::vector<Case> cases = {{"sequence", 1, {1, 3}},
                                   {"sequence", 0, {2}},
                                   {"sequence2", 0, {1, 2}},
                                   {"sequence5", 0, {1, 2, 4, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + std::to_string(c.wired.size()));
    Fresh();
    testing::BuiltNodes nodes = Build(c.file, c.added, c.wired);
    // The sequence runs its branches itself within the update and names no next output, so the
    // chain that called it goes no further.
    EXPECT_EQ(nodes.at("seq")->Update(1), std::nullopt);
    std::vector<std::string> expected;
    for (std::int64_t k : c.wired) expected.push_back(TraceLine(std::to_string(k), "nil"));
    EXPECT_EQ(Traces(), expected);
  }
}

TEST_F(SequenceNodes, ADelayInTheFirstBranchDoesNotHoldUpTheSecond) {
  GraphDescription d;
  d.nodes.push_back({"seq", testing::Flow("sequence")});
  // A delay of 0.0 still does not go on at once; its chain waits until the delayed nodes are run.
  d.nodes.push_back({"delay", testing::Flow("delay"), {{1, value::Num(0.0)}}});
  d.nodes.push_back({"late", kTracePath, {{1, Value("late")}}});
  d.nodes.push_back({"now", kTracePath, {{1, Value("now")}}});
  d.links = {Exec("seq", 1, "delay"), Exec("delay", 1, "late"), Exec("seq", 2, "now")};
  testing::Entered(d, "seq");
  testing::BuiltNodes nodes = Running(d);
  RunEntered(nodes, "seq");
  EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("now", "nil")});
  // No update of the blueprint is made here, so the test sets the time step and runs the delayed
  // nodes itself.
  bp->deltaTime = 0.1;
  bp->_RunDelayNodes();
  EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("late", "nil")});
}

TEST_F(SequenceNodes, AddedOutputsAreNumberedAndADeletionRenamesThoseBehindWithAnErrorLine) {
  testing::BuiltNodes nodes = Build("sequence", 2, {});
  auto& seq = As<Sequence>(nodes, "seq");
  std::vector<std::string> names;
  for (const auto& [argId, info] : seq.PinInfos(bd::PIN_EXEC_OUTPUT))
    names.push_back(info->name + "|" + info->tips);
  EXPECT_EQ(names, (std::vector<std::string>{"then [1]|Execute [1]", "then [2]|Execute [2]",
                                             "then [3]|Execute [3]", "then [4]|Execute [4]"}));
  log.Clear();
  // Deletes "then [2]". Outputs 3 and 4 move to places 2 and 3 and are renamed for them, and each
  // rename writes the name into the tips too, so "Execute [3]" becomes "then [2]". Output 1 is
  // left as it was.
  EXPECT_TRUE(bp->DeleteNodePin(seq.execOutputs->rawget(2).asTable()->rawget("uid").asInteger().value_or(0),
                                bd::MORE_EXEC_OUTPUT));
  names.clear();
  for (const auto& [argId, info] : seq.PinInfos(bd::PIN_EXEC_OUTPUT))
    names.push_back(info->name + "|" + info->tips);
  EXPECT_EQ(names,
            (std::vector<std::string>{"then [1]|Execute [1]", "then [2]|then [2]", "then [3]|then [3]"}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "pinInfo Update then [2],then [2]"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "pinInfo Update then [3],then [3]"));
}

TEST_F(SequenceNodes, InsideAFunctionEveryBranchRunsBeforeTheCallReturns) {
  std::shared_ptr<BlueFunction> function = bp->CreateFunction();
  ASSERT_TRUE(function);
  // A function comes with its entry and exit nodes, found by their uids; the test links its own
  // nodes between them.
  BlueNodePtr input = function->NodeOf(function->startNodeUid),
              output = function->NodeOf(function->endNodeUid);
  ASSERT_TRUE(input && output);
  testing::BuiltNodes nodes =
      testing::BuildGraph(*function, {.nodes = {{"seq", testing::Flow("sequence")},
                                                {"a", kTracePath, {{1, Value("a")}}},
                                                {"b", kTracePath, {{1, Value("b")}}}},
                                      .links = {Exec("seq", 1, "a"), Exec("seq", 2, "b")}});
  // Gives the uid of the first pin in a table, which is all the links below need.
  const auto uid = [](const value::TablePtr& pins) {
    return pins->rawget(1).asTable()->rawget("uid").asInteger().value_or(0);
  };
  ASSERT_TRUE(function->LinkPinToPin(uid(input->execOutputs), uid(nodes.at("seq")->execInputs)));
  // The first branch reaches the function's exit; the second still runs.
  ASSERT_TRUE(function->LinkPinToPin(uid(nodes.at("a")->execOutputs), uid(output->execInputs)));
  ASSERT_TRUE(function->CompileCode());
  function->Run();
  // Only the lines of the call itself may count, so whatever was logged before it is dropped.
  log.Clear();
  // The call returns true with both traces already written: reaching the exit in branch "a" does
  // not cut off branch "b".
  EXPECT_TRUE(function->_OnUpdate({}));
  EXPECT_EQ(Traces(), (std::vector<std::string>{TraceLine("a", "nil"), TraceLine("b", "nil")}));
}

}  // namespace
}  // namespace glimmora::blueprint
