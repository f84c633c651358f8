/*
 * Checks the node type that stands for a function in a graph: how it turns the lists its body
 * returns into outputs, and how its data pins are added, removed and renumbered one node at a
 * time. BodyNode replaces the body with a function chosen by the test and records the hooks that
 * are called, and the fixture registers a class for it and adds the node to the blueprint. A data
 * pin exists twice, as a record in the node's inputs or outputs table and as a pin info, and the
 * tests check that the two keep the same numbering. The last test covers breakpoints, which need
 * the editor, a running graph and a marked node together.
 */
#include "blueprint/members/function_node.h"

#include <gtest/gtest.h>

#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/debug_yield.h"
#include "blueprint_defined/bluedefined.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;
constexpr std::int64_t kIn = blueprint_defined::PIN_DATA_INPUT, kOut = blueprint_defined::PIN_DATA_OUTPUT;

// A function node whose body is set per test.
class BodyNode : public BlueFunctionNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override {
    // Counted even when no body is set, so a test can tell a skipped update from one that returned
    // nothing.
    ++runs;
    return body ? body(args) : value::Values{};
  }
  void _OnInfoChange(std::int64_t position, std::int64_t property, const Value&, bool input) override {
    changes.push_back({position, property, input});
  }
  void _OnEditorPinDelete(bool input, std::int64_t position) override {
    // A deletion has no property, so 0 only fills that field of the record.
    deleted.push_back({position, 0, input});
  }

  struct Seen {
    std::int64_t position, property;
    bool input;
  };
  std::function<value::Values(const value::Values&)> body;
  int runs = 0;
  std::vector<Seen> changes, deleted;
};

Value List(std::initializer_list<Value> items) {
  value::TablePtr list = value::Table::Make();
  std::int64_t i = 1;
  // The index moves on for an absent item too, so List({1, absent, 3}) has its last value at 3 and
  // a hole at 2.
  for (const Value& item : items) list->rawset(i++, item);
  return Value(list);
}

class FunctionNodeTest : public GraphTest {
 protected:
  std::shared_ptr<BodyNode> AddNode(const std::string& name = "body") {
    BlueNodeClassPtr cls = BlueNodeClass::Define<BodyNode>();
    cls->nodeName = name;
    cls->RegisterExecInput(1, "in");
    cls->RegisterExecOutput(1, "out");
    // A second call with the same name registers a fresh class under that name, as the case loop
    // below does on each pass.
    rt->Get<BlueNodeClasses>().Register("tests.fn." + name, cls);
    return std::dynamic_pointer_cast<BodyNode>(bp->AddBluePrintNode(Value("tests.fn." + name), 0, 0));
  }
  ParamPin Float(const std::string& name) const {
    // The fields are type, name, tips and default: Float("a") has the tips "a tips" and the
    // default 1.
    return {Value(c.FloatType), name, name + " tips", value::Num(1)};
  }
  static std::vector<std::int64_t> ArgIds(const value::TablePtr& list) {
    std::vector<std::int64_t> ids;
    // A null list gives no ids. A pin without an argId reads as 0, which no valid pin has because
    // numbering starts at 1.
    for (std::int64_t i = 1; list && i <= list->length(); ++i)
      ids.push_back(list->rawget(i).asTable()->rawget("argId").asInteger().value_or(0));
    return ids;
  }
};

TEST_F(FunctionNodeTest, TheBodysFirstListBecomesTheOutputsWhole) {
  struct Case {
    const char* label;
    // The body's answer and the outputs expected from it. A hole keeps its place, so 3 stays
    // output 3; a second list is ignored; no list at all leaves no outputs.
    value::Values answered;
    std::vector<Value> outputs;
  } const cases[] = {
      {"with a hole",
       {List({value::Int(1), Value(), value::Int(3)})},
       {value::Int(1), Value(), value::Int(3)}},
      {"two lists", {List({value::Int(5)}), List({value::Int(6), value::Int(7)})}, {value::Int(5)}},
      {"nothing", {}, {}},
  };
  for (const Case& test : cases) {
    auto node = AddNode();
    node->body = [&](const value::Values&) { return test.answered; };
    // The node answers branch 1 whatever the body returned, so the exec chain continues even
    // without results.
    EXPECT_EQ(node->Update(1), BlueNode::Branch(1)) << test.label;
    EXPECT_EQ(node->outputResults, test.outputs) << test.label;
    // The expected outputs count from 0 and pins from 1, hence k + 1.
    for (size_t k = 0; k < test.outputs.size(); ++k)
      EXPECT_EQ(node->GetOutputByIndex(static_cast<std::int64_t>(k + 1)), test.outputs[k]) << test.label;
  }
}

TEST_F(FunctionNodeTest, APulledNodeThatMaySkipKeepsItsLastOutputs) {
  auto node = AddNode();
  node->body = [](const value::Values&) { return value::Values{List({value::Int(4)})}; };
  node->Update(1);
  node->body = [](const value::Values&) { return value::Values{List({value::Int(9)})}; };
  // Update without an exec pin is a pull by another node. With isNeedUpdate off it skips the body,
  // so the stored 4 stays and the new body's 9 is never computed.
  node->isNeedUpdate = false;
  EXPECT_EQ(node->Update(), BlueNode::Branch());
  EXPECT_EQ(node->runs, 1);
  EXPECT_EQ(node->GetOutputByIndex(1), value::Int(4));
}

TEST_F(FunctionNodeTest, PinRecordsHoldTheirFieldsAndNumbering) {
  auto node = AddNode();
  value::TablePtr in = node->AddInput(Float("a"));
  value::TablePtr out = node->AddOutput(Float("sum"));
  std::vector<std::string> inFields, outFields;
  // Both field lists are compared in table order, so a field that moves fails the test just as a
  // missing one does.
  for (const auto& [key, v] : *in) inFields.push_back(value::ToText(key));
  for (const auto& [key, v] : *out) outFields.push_back(value::ToText(key));
  EXPECT_EQ(inFields, (std::vector<std::string>{"uid", "nodeUid", "pinType", "argId", "links", "useLiteral",
                                                "literal", "delAble"}));
  EXPECT_EQ(outFields, (std::vector<std::string>{"uid", "nodeUid", "pinType", "argId", "links", "delAble"}));
  EXPECT_EQ(in->rawget("nodeUid"), value::Int(node->uid));
  EXPECT_EQ(in->rawget("pinType"), value::Int(kIn));
  EXPECT_EQ(in->rawget("argId"), value::Int(1));
  EXPECT_EQ(in->rawget("useLiteral"), value::Bool(true));
  EXPECT_EQ(in->rawget("delAble"), value::Bool(false));
  EXPECT_EQ(in->rawget("literal"), node->PinInfos(kIn).at(1)->defaultValue);
  EXPECT_EQ(out->rawget("pinType"), value::Int(kOut));
  EXPECT_TRUE(out->rawget("literal").isAbsent());
  EXPECT_TRUE(out->rawget("useLiteral").isAbsent());
  // Uids are handed out in order of creation, and the output was added straight after the input.
  EXPECT_EQ(out->rawget("uid"), value::Int(in->rawget("uid").asInteger().value() + 1));
  EXPECT_EQ(node->PinInfos(kIn).at(1)->name, "a");
  EXPECT_EQ(node->PinInfos(kOut).at(1)->tips, "sum tips");
  // The exec pins stay the class's; another node of the class has no data pins.
  EXPECT_EQ(node->PinInfos(blueprint_defined::PIN_EXEC_INPUT).size(), 1u);
  EXPECT_TRUE(AddNode("other")->PinInfos(kIn).empty());
}

TEST_F(FunctionNodeTest, AnArrayParameterDefaultsToAFreshEmptyList) {
  auto node = AddNode();
  // With the flag set the registry answers a pair, whose second part is the array type used for
  // both parameters.
  const auto [element, array] = Rtti().GetRtti(Value("FloatType"), true);
  value::TablePtr first = node->AddInput({array, "xs", "", {}});
  value::TablePtr second = node->AddInput({array, "ys", "", {}});
  ASSERT_TRUE(first->rawget("literal").asTable());
  EXPECT_EQ(first->rawget("literal").asTable()->length(), 0);
  // Both lists are empty yet unequal, because tables compare by identity. A shared list would let
  // an edit of one pin's literal change the other's.
  EXPECT_NE(first->rawget("literal"), second->rawget("literal"));
}

TEST_F(FunctionNodeTest, RemovingAnInputRenumbersTheRestKeepingUidsAndLinks) {
  auto node = AddNode();
  for (const char* name : {"a", "b", "c"}) node->AddInput(Float(name));
  // Taken before the removal, to show afterwards that the same record has moved and was not
  // rebuilt.
  value::TablePtr third = node->inputs->rawget(3).asTable();
  const Value thirdUid = third->rawget("uid"), links = third->rawget("links");
  // Removing "b" from a, b, c moves "c" from 3 to 2. Its argId changes in both the record and the
  // pin info, while its uid and links stay, so existing connections still find it.
  node->RemoveInput(2);
  ASSERT_EQ(node->inputs->length(), 2);
  EXPECT_EQ(node->inputs->rawget(2).asTable(), third);
  EXPECT_EQ(third->rawget("uid"), thirdUid);
  EXPECT_EQ(third->rawget("links"), links);
  EXPECT_EQ(ArgIds(node->inputs), (std::vector<std::int64_t>{1, 2}));
  ASSERT_EQ(node->PinInfos(kIn).size(), 2u);
  EXPECT_EQ(node->PinInfos(kIn).at(2)->name, "c");
  EXPECT_EQ(node->PinInfos(kIn).at(2)->argId, 2);

  node->RemoveInput(2);  // the last one
  EXPECT_EQ(ArgIds(node->inputs), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(node->PinInfos(kIn).at(1)->name, "a");
  node->RemoveInput(7);  // names no pin
  EXPECT_EQ(ArgIds(node->inputs), (std::vector<std::int64_t>{1}));
}

TEST_F(FunctionNodeTest, DeregisteringAnswersNewToOldIds) {
  auto node = AddNode();
  for (const char* name : {"a", "b", "c"}) node->AddOutput(Float(name));
  // The map goes from new id to old: with 2 removed, 1 is still the old 1 and the new 2 was 3.
  EXPECT_EQ(node->_DynamicDeregisterInfo(2, kOut), (std::map<std::int64_t, std::int64_t>{{1, 1}, {2, 3}}));
  EXPECT_EQ(node->PinInfos(kOut).at(2)->name, "c");
  node->RemoveOutput(1);
  // Of the three pin infos one went with the call above and one with RemoveOutput, so a single
  // output pin is left.
  EXPECT_EQ(node->outputs->length(), 1);
}

TEST_F(FunctionNodeTest, AbsentTextsShowTheId) {
  auto node = AddNode();
  // Neither node has lower-numbered data pins, so ids need not be contiguous here. The fallback
  // texts differ by direction: an input shows "[3]" for both, an output shows "2" and "out:2".
  PinInfoPtr input = node->DynamicRegisterInput(3, Value(c.FloatType));
  PinInfoPtr output = node->DynamicRegisterOutput(2, Value(c.FloatType));
  EXPECT_EQ(input->name, "[3]");
  EXPECT_EQ(input->tips, "[3]");
  EXPECT_EQ(output->name, "2");
  EXPECT_EQ(output->tips, "out:2");
}

TEST_F(FunctionNodeTest, TheTargetInputHoldsASelfMarker) {
  auto node = AddNode();
  value::TablePtr target = node->_AddDefaultInputEd(ClassType("Blue_4"), "class", "target");
  EXPECT_EQ(target->rawget("argId"), value::Int(1));
  ASSERT_TRUE(target->rawget("literal").asTable());
  // The stored literal is a table whose class is the self marker, not the class Blue_4 that was
  // given as the pin's type.
  EXPECT_EQ(target->rawget("literal").asTable()->classLink(), Markers().BlueprintSelfClass());
  EXPECT_TRUE(target->rawget("argUid").isAbsent());
}

TEST_F(FunctionNodeTest, ListNoticesReachTheHooks) {
  auto node = AddNode();
  // Called through the listener interface, as a parameter list would do, to show that each notice
  // is passed on to the node's own hook.
  ParamListener& listener = *node;
  listener.InfoChange(2, blueprint_defined::FuncInfoProp::Name, Value("x"), false);
  // The direction comes first here and the position second, while InfoChange takes the position
  // first and the direction last.
  listener.EditorPinDelete(true, 3);
  ASSERT_EQ(node->changes.size(), 1u);
  EXPECT_EQ(node->changes[0].position, 2);
  EXPECT_FALSE(node->changes[0].input);
  ASSERT_EQ(node->deleted.size(), 1u);
  EXPECT_EQ(node->deleted[0].position, 3);
}

TEST_F(FunctionNodeTest, ABreakpointPausesOnlyInTheEditorOnARunningGraph) {
  auto node = AddNode();
  int paused = 0;
  SetBlueDebugPause(*rt, [&](BlueNode& at) {
    EXPECT_EQ(&at, node.get());
    ++paused;
  });
  node->debugStatus = true;
  node->Update(1);  // not the editor
  SetEditor(true);
  node->Update(1);  // the graph does not run
  // Set by hand so that the graph counts as running without being compiled. From here all three
  // conditions hold, and this update is the only one that pauses.
  bp->isrunning = true;
  node->Update(1);
  node->debugStatus = false;
  node->Update(1);
  bp->isrunning = false;
  SetEditor(false);
  EXPECT_EQ(paused, 1);
  // The body ran on all four updates, so a pause does not replace the node's own work.
  EXPECT_EQ(node->runs, 4);
}

}  // namespace
}  // namespace glimmora::blueprint
