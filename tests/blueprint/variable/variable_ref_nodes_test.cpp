/*
 * Tests nodes that read or write a variable of another blueprint, reached through a component, or
 * a local variable of their own graph. Creation takes the component, the variable id and a local
 * flag, and derives pin types and names from the variable. The compile then checks again that all
 * of these can still be found and still agree.
 */
#include "blueprint/variable/variable_ref_nodes.h"

#include <gtest/gtest.h>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

class VariableRefTest : public testing::BlueprintTest {
 protected:
  VariableRefTest() {
    speed->SetDisplayName("speed");
    target->bluePrintVariableList->rawset(value::Int(1), Value(speed));
    // The component is a plain table with what the nodes look up: the host's name for the labels
    // and the list of instances in which the target blueprint is found.
    value::TablePtr host = value::Table::Make();
    host->rawset("Name", Value("host"));
    component->rawset("Node", Value(host));
    component->rawset("Instances", Value(value::Table::List({Value(target)})));
  }
  template <class T>
  std::shared_ptr<T> Place(std::string_view path, Value comp, const char* id, bool local = false) {
    return std::dynamic_pointer_cast<T>(
        bp->AddBluePrintNodeEd(Value(path), 0, 0, {std::move(comp), Value(id), value::Bool(local)}));
  }

  std::shared_ptr<BluePrint> bp = BluePrint::Make(), target = BluePrint::Make();
  // Must stay below target, because members are initialised in the order of declaration and this
  // one uses it.
  BlueVariableInfoPtr speed =
      BlueVariableInfo::Make({Value(target), Value("FloatType"), value::Bool(false), Value("V_1")});
  value::TablePtr component = value::Table::Make();
};

TEST_F(VariableRefTest, ACreatedNodeTakesTheVariablesTypeAndNames) {
  auto get = Place<GetVariableRef>(kGetVariableRefPath, Value(component), "V_1");
  auto set = Place<SetVariableRef>(kSetVariableRefPath, Value(component), "V_1");
  ASSERT_TRUE(get && set);
  const PinInfo& out = *get->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1);
  EXPECT_EQ(out.rtti, Value(c.FloatType));
  EXPECT_EQ(out.name, "V_speed\n in host");
  EXPECT_EQ(out.tips, "Reference of V_speed in host");
  EXPECT_EQ(set->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(1)->name, "V_speed in host");
  EXPECT_EQ(set->inputs->rawget(1).asTable()->rawget("literal"), value::Num(0.0));
  EXPECT_EQ(core::GetTypeNameText(Value(get)), "BlueDynamicNode");
  EXPECT_TRUE(get->Compile());
  EXPECT_TRUE(set->Compile());
  // The write lands in the slot of the target blueprint, not of the graph holding the nodes, and
  // the getter reads 3.0 back from there.
  set->_OnUpdate({value::Num(3.0)});
  EXPECT_EQ(target->rawget("V_1"), value::Num(3.0));
  EXPECT_EQ(get->GetOutputByIndex(1), value::Num(3.0));
}

TEST_F(VariableRefTest, TheCompileNamesWhatIsLost) {
  auto node = Place<GetVariableRef>(kGetVariableRefPath, Value(component), "V_1");
  // Made straight from the class, without component or id, so the compile has nothing to resolve.
  auto fresh = std::dynamic_pointer_cast<GetVariableRef>(node->cls().New(bp));
  EXPECT_FALSE(fresh->_OnCompile());
  EXPECT_EQ(fresh->compileResult, "serialization fail");
  // The changes pile up: varName alone is put back after a case. The changed type is still there
  // when the missing blueprint is reported, so the compile must look for the component first, then
  // the blueprint, then the variable and its type.
  struct Case {
    std::function<void()> change;
    const char* result;
  } cases[] = {
      {[&] { node->varName = "V_9"; }, "variable V_9 is lost"},
      {[&] { speed->SetBaseRttiName(Value("IntType")); },
       "get variable V_1 bluenode inconsistent with variable, open and check it"},
      {[&] { component->rawset("Instances", Value(value::Table::Make())); }, "blueprint is deleted"},
      {[&] { node->refComp = Value(); }, "component is lost"},
  };
  for (const Case& k : cases) {
    k.change();
    EXPECT_FALSE(node->_OnCompile()) << k.result;
    EXPECT_EQ(node->compileResult, k.result);
    node->varName = "V_1";
  }
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "GetVariableRef variable V_9 is lost"));
}

TEST_F(VariableRefTest, ALocalVariableIsReadOnTheNodesOwnGraph) {
  auto own = BlueVariableInfo::Make({Value(bp), Value("IntType"), value::Bool(false), Value("L_1")});
  bp->bluePrintVariableList->rawset(value::Int(1), Value(own));
  // With the local flag the component may be empty; the label then says function in place of a
  // host name.
  auto get = Place<GetVariableRef>(kGetVariableRefPath, Value(), "L_1", true);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->PinInfos(blueprint_defined::PIN_DATA_OUTPUT).at(1)->name, "L_1\n in function");
  bp->rawset("L_1", value::Int(4));
  EXPECT_EQ(get->GetOutputByIndex(1), value::Int(4));
  EXPECT_EQ(get->GetRefBluegraph(), bp);
}

}  // namespace
}  // namespace glimmora::blueprint
