/*
 * Checks how a blueprint function keeps its parameter lists, the pins of its two terminal nodes
 * and its listeners in step. Input parameters appear as data outputs on the input node, and output
 * parameters as data inputs on the output node. Adding, editing or deleting a parameter changes
 * the matching pin at once and tells the registered listeners. Listeners hear of changes only once
 * the function counts as created. The journal class records these calls as text lines, so that
 * their order can be compared.
 */
#include "blueprint/members/blue_function.h"

#include <gtest/gtest.h>

#include "blueprint/core/builtin_types.h"
#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/function_terminal_nodes.h"
#include "blueprint_defined/bluedefined.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;
constexpr std::int64_t kIn = blueprint_defined::PIN_DATA_INPUT, kOut = blueprint_defined::PIN_DATA_OUTPUT;

// A listener that writes what it hears into a shared journal under its own label.
class Journal : public ParamListener {
 public:
  // Keeps a reference to the caller's vector, so that vector must outlive the journal. Sharing one
  // vector between two journals is what shows the order of calls across listeners.
  Journal(std::string label, std::vector<std::string>& lines) : label_(std::move(label)), lines_(lines) {}
  void NameChanged(const std::string& from, const std::string& to) override {
    lines_.push_back(label_ + " name " + from + ">" + to);
  }
  // The new value is left out of the line, so a test sees which property of which parameter
  // changed but not what it became.
  void InfoChange(std::int64_t position, std::int64_t property, const Value&, bool input) override {
    lines_.push_back(label_ + " info " + std::to_string(position) + " " + std::to_string(property) +
                     (input ? " in" : " out"));
  }
  void EditorPinAdd(bool input, const BlueFunctionPinInfoPtr& info) override {
    lines_.push_back(label_ + " add " + info->GetName() + (input ? " in" : " out"));
  }
  void EditorPinDelete(bool input, std::int64_t position) override {
    lines_.push_back(label_ + " delete " + std::to_string(position) + (input ? " in" : " out"));
  }
  void ToBeDeletedEd() override { lines_.push_back(label_ + " deleted"); }

 private:
  std::string label_;
  std::vector<std::string>& lines_;
};

class BlueFunctionTest : public GraphTest {
 protected:
  std::shared_ptr<BlueFunction> NewFunction() { return bp->CreateFunction(); }
  // Gives null when the uid leads to no node or to one of another type, so tests assert the result
  // before using it.
  static std::shared_ptr<FunctionInputNode> InputOf(const BlueFunction& f) {
    return std::dynamic_pointer_cast<FunctionInputNode>(f.NodeOf(f.startNodeUid));
  }
  static std::shared_ptr<FunctionOutputNode> OutputOf(const BlueFunction& f) {
    return std::dynamic_pointer_cast<FunctionOutputNode>(f.NodeOf(f.endNodeUid));
  }
  // Table lists count from 1, so the loop runs from 1 up to and including the length.
  static std::vector<std::string> Names(const value::TablePtr& list) {
    std::vector<std::string> names;
    for (std::int64_t i = 1; i <= list->length(); ++i) names.push_back(ParamAt(*list, i)->GetName());
    return names;
  }
};

TEST_F(BlueFunctionTest, ANewFunctionNumbersItsNodesPinsAndParametersInOrder) {
  auto function = NewFunction();
  auto input = InputOf(*function);
  auto output = OutputOf(*function);
  ASSERT_TRUE(input && output);
  // Our graphs keep no self node in the uid count: the input node takes the first uid.
  const std::int64_t first = input->uid;
  // Uids are handed out in creation order. With 1 for the input node, its exec pin gets 2, the
  // output node 3 and its exec pin 4. The first parameter then takes 5 and its data pin 6, so any
  // new object created in between would shift these numbers.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(function->startNodeUid, first);
  EXPECT_EQ(input->execOutputs->rawget(1).asTable()->rawget("uid"), value::Int(first + 1));
  EXPECT_EQ(function->endNodeUid, first + 2);
  EXPECT_EQ(output->execInputs->rawget(1).asTable()->rawget("uid"), value::Int(first + 3));
  EXPECT_EQ(input->pos, maths::vector2(50, 50));
  EXPECT_EQ(output->pos, maths::vector2(200, 200));
  EXPECT_EQ(input->GetName(), "Input");
  EXPECT_EQ(output->GetName(), "Output");
  EXPECT_EQ(input->GetFunctionType(), blueprint_defined::FUNCTION_INTERFACE_NODE);

  // The return value is the 1-based position of the new parameter, not its uid.
  EXPECT_EQ(function->AddBlueFunctionInfo(true), 1);
  BlueFunctionPinInfoPtr param = ParamAt(*function->GetInputInfo(), 1);
  EXPECT_EQ(param->GetArgUid(), first + 4);
  EXPECT_EQ(param->GetName(), "input1");
  EXPECT_EQ(param->GetTips(), "No Tips");
  EXPECT_EQ(param->GetRtti(), MathsType("vector3"));
  EXPECT_TRUE(param->IsCreated());
  ASSERT_EQ(input->outputs->length(), 1);
  EXPECT_EQ(input->outputs->rawget(1).asTable()->rawget("uid"), value::Int(first + 5));
  // An input parameter is a value the body reads, so it shows as a data output of the input node;
  // the output node stays without data pins.
  EXPECT_EQ(input->PinInfos(kOut).at(1)->name, "input1");
  EXPECT_EQ(function->GetPinById(first + 5), input->outputs->rawget(1).asTable()) << "in the pin lookup";
  EXPECT_TRUE(output->inputs->length() == 0);
}

TEST_F(BlueFunctionTest, NamesCountTheParametersSoADeletedOneIsNamedAgain) {
  auto function = NewFunction();
  for (int i = 0; i < 3; ++i) function->AddBlueFunctionInfo(true);
  // Deleting hands back the removed parameter and closes the gap. Two parameters remain, so the
  // next default name is built from the new count of 3: "input3", although that name is still in
  // use. Names are therefore not unique, and positions or uids must tell parameters apart.
  BlueFunctionPinInfoPtr removed = function->DeleteBlueFunctionInfo(true, 2);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->GetName(), "input2");
  EXPECT_EQ(function->AddBlueFunctionInfo(true), 3);
  EXPECT_EQ(Names(function->GetInputInfo()), (std::vector<std::string>{"input1", "input3", "input3"}));
  EXPECT_EQ(InputOf(*function)->outputs->length(), 3);
  EXPECT_EQ(InputOf(*function)->PinInfos(kOut).at(2)->name, "input3");
  // A position outside the list returns null and logs a message, and the parameters stay as they
  // are.
  EXPECT_FALSE(function->DeleteBlueFunctionInfo(true, 9));
  EXPECT_TRUE(log.Contains("BlueFunction:DeleteBlueFunctionInfo no parameter at 9"));
}

TEST_F(BlueFunctionTest, EachTerminalNodeFollowsItsOwnDirection) {
  auto function = NewFunction();
  function->AddBlueFunctionInfo(true);
  function->AddBlueFunctionInfo(false);
  function->AddBlueFunctionInfo(false);
  auto input = InputOf(*function);
  auto output = OutputOf(*function);
  EXPECT_EQ(input->outputs->length(), 1);
  // The input node may have no table of data inputs, so a null one is counted as empty.
  EXPECT_EQ(input->inputs ? input->inputs->length() : 0, 0);
  EXPECT_EQ(output->inputs->length(), 2);
  EXPECT_EQ(output->PinInfos(kIn).at(2)->name, "output2");

  // Output parameter 1 becomes a float with a default: the output pin's literal follows at once.
  BlueFunctionPinInfoPtr result = ParamAt(*function->GetOutputInfo(), 1);
  // The type is chosen by its name in the combo list, and the output node's pin takes over the new
  // type.
  ASSERT_TRUE(result->_SetCombo("FloatType"));
  EXPECT_EQ(output->PinInfos(kIn).at(1)->rtti, Value(c.FloatType));
  result->_SetDefault(value::Num(2.5));
  EXPECT_EQ(output->inputs->rawget(1).asTable()->rawget("literal"), value::Num(2.5));
  result->_SetName("total");
  EXPECT_EQ(output->PinInfos(kIn).at(1)->name, "total");
  EXPECT_EQ(input->PinInfos(kOut).at(1)->name, "input1") << "the input node ignores outputs";

  // Deleting output 1 removes its pin and its links; output 2 moves up.
  const Value secondUid = output->inputs->rawget(2).asTable()->rawget("uid");
  function->DeleteBlueFunctionInfo(false, 1);
  ASSERT_EQ(output->inputs->length(), 1);
  // The surviving pin keeps its uid, which identifies it, while argId follows the position and
  // drops from 2 to 1.
  EXPECT_EQ(output->inputs->rawget(1).asTable()->rawget("uid"), secondUid);
  EXPECT_EQ(output->inputs->rawget(1).asTable()->rawget("argId"), value::Int(1));
}

TEST_F(BlueFunctionTest, TheTerminalNodesCannotBeCopiedOrDeleted) {
  auto function = NewFunction();
  // The two nodes have different types, so both are turned into BlueNodePtr to share one loop.
  for (BlueNodePtr node : {BlueNodePtr(InputOf(*function)), BlueNodePtr(OutputOf(*function))}) {
    EXPECT_FALSE(node->IsAllowDuplicate());
    EXPECT_FALSE(node->IsAllowDelete());
  }
}

TEST_F(BlueFunctionTest, ListenersHearInTheOrderTheyRegistered) {
  auto function = NewFunction();
  std::vector<std::string> lines;
  auto first = std::make_shared<Journal>("a", lines);
  auto second = std::make_shared<Journal>("b", lines);
  ASSERT_TRUE(function->AddRefactor(first));
  ASSERT_TRUE(function->AddRefactor(second));
  function->AddBlueFunctionInfo(false);
  ParamAt(*function->GetOutputInfo(), 1)->_SetName("sum");
  function->SetName("Add");
  function->DeleteBlueFunctionInfo(false, 1);
  // Rebuilds the name the function had before SetName. It depends only on the prefix and the
  // function id, so it can still be computed after the rename.
  const std::string oldName =
      std::string(blueprint_defined::FUNC_PREFIX) + std::to_string(function->GetFuncId());
  // The journal writes the property as a number, so the expected lines need the constant as text
  // too.
  const std::string name = std::to_string(blueprint_defined::FuncInfoProp::Name);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"a add output1 out", "b add output1 out", "a info 1 " + name + " out",
                                      "b info 1 " + name + " out", "a name " + oldName + ">Add",
                                      "b name " + oldName + ">Add", "a delete 1 out", "b delete 1 out"}));
  // Only this listener is taken out; the later rename must still reach the other one.
  function->RemoveRefactor(first);
  lines.clear();
  function->SetName("Sum");
  EXPECT_EQ(lines, (std::vector<std::string>{"b name Add>Sum"}));
}

TEST_F(BlueFunctionTest, AListenerTwiceIsRefusedInTheEditor) {
  auto function = NewFunction();
  std::vector<std::string> lines;
  auto listener = std::make_shared<Journal>("a", lines);
  function->AddRefactor(listener);
  // The duplicate check is tested in editor mode, so the first registration is made before the
  // switch and the second after it.
  SetEditor(true);
  EXPECT_FALSE(function->AddRefactor(listener));
  EXPECT_TRUE(log.Contains("BlueFunction:AddRefactor duplicate "));
  function->ToBeDeletedEd();
  SetEditor(false);
  // A single line shows that the refused registration left no second entry. Telling the listeners
  // of the deletion also empties the list.
  EXPECT_EQ(lines, (std::vector<std::string>{"a deleted"}));
  EXPECT_TRUE(function->GetRefactorList().empty());
}

TEST_F(BlueFunctionTest, ARenameBeforeCreationNotifiesNobody) {
  // Made directly instead of through CreateFunction, so the function does not count as created
  // yet.
  auto function = BlueFunction::Make(bp, "", 7);
  std::vector<std::string> lines;
  auto listener = std::make_shared<Journal>("a", lines);
  function->AddRefactor(listener);
  EXPECT_TRUE(function->SetBound("funcName", Value("Read")));  // what reading does
  EXPECT_EQ(function->GetName(), "Read");
  EXPECT_TRUE(lines.empty());
  // Ends the reading phase: from here on a rename reaches the listeners, with "Read" as the old
  // name.
  function->_OnDeserialize();
  function->SetName("Edited");
  EXPECT_EQ(lines, (std::vector<std::string>{"a name Read>Edited"}));
}

TEST_F(BlueFunctionTest, LeavingASceneDropsListenersAndHost) {
  auto function = NewFunction();
  SetEditor(true);
  function->LeaveCurrentSceneEd();
  EXPECT_TRUE(function->GetRefactorList().empty());
  EXPECT_TRUE(function->rawget("Node").isAbsent());
  // Entering the next scene sets the host under both keys, "Node" and THIS.
  function->EnterNextSceneEd(Value("host"));
  EXPECT_EQ(function->rawget("Node"), Value("host"));
  EXPECT_EQ(function->rawget(blueprint_defined::THIS), Value("host"));
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
