/*
 * Tests the node classes a graph derives from its variables, one that sets and one that gets. The
 * context keeps these classes by template and spec data, and the spec data names the variable by
 * id. A class may be asked for before its variable exists and is completed once loading is done.
 * Placed nodes are then linked, woken, compiled and run, and later changes to the variable reach
 * classes, nodes and the catalogue through subscriptions.
 */
#include "blueprint/variable/variable_nodes.h"

#include <gtest/gtest.h>

#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/graph_fixture.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// Takes a Value, not a string, so that the signature test can pass a number as the id.
value::TablePtr Spec(Value id) {
  value::TablePtr spec = value::Table::Make();
  spec->rawset(blueprint_defined::RefVarName, std::move(id));
  return spec;
}

class VariableNodesTest : public GraphTest {
 protected:
  BlueVariableInfoPtr Variable(const char* type, const char* id, const char* shown) {
    auto v = BlueVariableInfo::Make({Value(bp), Value(type), value::Bool(false), Value(id)});
    v->SetDisplayName(shown);
    v->EditorCreate();
    // The key is the present count plus one, which appends at 1, 2 and so on as long as no entry
    // has been removed.
    bp->bluePrintVariableList->rawset(
        value::Int(static_cast<std::int64_t>(bp->bluePrintVariableList->count() + 1)), Value(v));
    return v;
  }
  BlueContext& Context() { return *bp->GetContext(); }
};

TEST_F(VariableNodesTest, OneClassPerTemplateAndSpecDataInEachGraph) {
  BlueNodeClassPtr first = Context().ClassOfStoredNode(kGetVariableTemplate, *Spec(Value("V_1")));
  ASSERT_TRUE(first);
  // The second request finds the stored class by its signature instead of making another; a
  // different template or a different graph gives a different class.
  EXPECT_EQ(Context().ClassOfStoredNode(kGetVariableTemplate, *Spec(Value("V_1"))), first);
  EXPECT_NE(Context().ClassOfStoredNode(kSetVariableTemplate, *Spec(Value("V_1"))), first);
  auto other = BluePrint::Make();
  EXPECT_NE(other->GetContext()->ClassOfStoredNode(kGetVariableTemplate, *Spec(Value("V_1"))), first);
  // The number 1 and the string 1 sign alike, so a spec whose id changed type in storage still
  // finds its class.
  EXPECT_EQ(BlueContext::Signature(*Spec(value::Int(1))), BlueContext::Signature(*Spec(Value("1"))));
  EXPECT_EQ(Context().GetNodeClass("no.such.template", *Spec(Value("V_1"))), nullptr);
  // A taken signature is refused with an exception, as is removing a class that is no longer
  // there; an unknown template simply gives null.
  EXPECT_THROW(Context().AddNodeClass(kGetVariableTemplate, *Spec(Value("V_1")), first), value::Error);
  EXPECT_EQ(Context().RemoveNodeClass(kGetVariableTemplate, *Spec(Value("V_1"))), first);
  EXPECT_THROW(Context().RemoveNodeClass(kGetVariableTemplate, *Spec(Value("V_1"))), value::Error);
}

TEST_F(VariableNodesTest, EachGraphCopiesTheEditorsCatalogueInTheEditor) {
  value::TablePtr folder = value::Table::Make(), manager = value::Table::Make();
  folder->rawset("math", Value(value::Table::List({Value("add")})));
  // Both operations return the same folder table, so a graph that kept it without copying would
  // share it with the manager.
  for (const char* operation : {"GetAllNode", "GetClassifyNode"})
    manager->rawset(operation, Value(value::MakeFunction(operation, [folder](const value::Values&) {
                      return value::Values{Value(folder)};
                    })));
  rt->Get<BlueSingle>().SetEditorLoaders({[manager] { return Value(manager); }, {}, {}});
  // This graph is made before the editor mode is switched on, so the loader's catalogue must not
  // appear in it.
  EXPECT_TRUE(BluePrint::Make()->GetContext()->GetAllNode()->empty()) << "outside the editor";
  SetEditor(true);
  auto graph = BluePrint::Make();
  const value::TablePtr& all = graph->GetContext()->GetAllNode();
  ASSERT_TRUE(all->rawget("math").isTable());
  // The nested table differs too, so the copy goes below the top level.
  EXPECT_NE(all->rawget("math").asTable(), folder->rawget("math").asTable()) << "a copy per graph";
  EXPECT_TRUE(graph->GetContext()->GetClassifyNode()->rawget("math").isTable());
  SetEditor(false);
}

TEST_F(VariableNodesTest, ClassesAreNamedAndTypedAfterTheirVariable) {
  auto speed = Variable("FloatType", "V_1", "speed");
  // The pair comes back with the setter first and the getter second; swapping the names here would
  // swap their roles below.
  auto [set, get] = Context()._SetupVariableNodeClass(speed);
  EXPECT_EQ(set->nodeName, "Set V_speed");
  EXPECT_EQ(get->nodeName, "Get V_speed");
  const PinInfo& out = *get->Pins(blueprint_defined::PIN_DATA_OUTPUT).at(1);
  EXPECT_EQ(out.rtti, Value(c.FloatType));
  EXPECT_EQ(out.name, "V_speed");
  EXPECT_EQ(out.tips, "Get V_speed");
  EXPECT_EQ(set->Pins(blueprint_defined::PIN_DATA_INPUT).at(1)->tips, "Set V_speed");
  EXPECT_EQ(set->Pins(blueprint_defined::PIN_EXEC_INPUT).at(1)->tips, "执行");
  EXPECT_EQ(set->nodeType, blueprint_defined::VARIABLE_NODE);
  // Spec data without a variable id cannot be tied to a variable and is refused with an exception.
  EXPECT_THROW(ExtendVariableTemplate(kGetVariableTemplate, bp, value::Table::Make()), value::Error);
}

TEST_F(VariableNodesTest, AStoredNodeReadBeforeItsVariableGetsItsPinsAtWake) {
  // No such variable exists yet, so the class has no output pin and falls back to the id in its
  // name.
  BlueNodeClassPtr cls = Context().ClassOfStoredNode(kGetVariableTemplate, *Spec(Value("V_1")));
  EXPECT_TRUE(cls->Pins(blueprint_defined::PIN_DATA_OUTPUT).empty());
  EXPECT_EQ(cls->nodeName, "Get V_1");
  Variable("IntType", "V_1", "count");
  // Completes the class object already handed out instead of replacing it, so the pointer taken
  // above shows the new pin and name.
  bp->OnDeserializeDone();
  ASSERT_EQ(cls->Pins(blueprint_defined::PIN_DATA_OUTPUT).size(), 1u);
  EXPECT_EQ(cls->Pins(blueprint_defined::PIN_DATA_OUTPUT).at(1)->rtti, Value(c.IntType));
  EXPECT_EQ(cls->nodeName, "Get V_count");
}

TEST_F(VariableNodesTest, AGetAfterASetInOneFrameReadsTheNewValue) {
  auto speed = Variable("FloatType", "V_1", "speed");
  auto [set, get] = Context()._SetupVariableNodeClass(speed);
  Declare("_OnBeginPlay", [](BlueNodeClass& k) {
    k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
    k.RegisterExecOutput(1, "then");
  });
  Declare("reader", [this](BlueNodeClass& k) {
    // The reader has an exec input as well as a data input, so it runs after the setter and its
    // seen values show what the getter delivered at that moment.
    k.RegisterInput(1, Value(c.FloatType), "x");
    k.RegisterExecInput(1, "in");
  });
  auto start = Add("_OnBeginPlay"), reader = Add("reader");
  BlueNodePtr setter = bp->AddBluePrintNode(set, 0, 0), getter = bp->AddBluePrintNode(get, 0, 0);
  bp->SetInputPinLiteral(PinUid(setter->inputs, 1), value::Num(7.0));
  // Control runs from the event to the setter to the reader. The getter has no exec link and is
  // joined to the reader by data alone, so its value has to be fetched after the setter has
  // written 7.0, not at the start of the frame.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(start->execOutputs, 1), PinUid(setter->execInputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(setter->execOutputs, 1), PinUid(reader->execInputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(getter->outputs, 1), PinUid(reader->inputs, 1)));
  // The order is wake, compile, run, update: the compile puts the default 0.0 into the slot, and
  // the first update then carries out the chain.
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  EXPECT_EQ(bp->rawget("V_1"), value::Num(0.0)) << "the slot starts from the default";
  bp->Run();
  bp->Update(0.1);
  EXPECT_EQ(reader->seen, value::Values{value::Num(7.0)});
  EXPECT_EQ(getter->GetOutputByIndex(1), value::Num(7.0));
  // The node keeps its spec data and template name, the two things ClassOfStoredNode takes to find
  // a class again.
  EXPECT_EQ(getter->rawget("SpecData").asTable()->rawget(blueprint_defined::RefVarName), Value("V_1"));
  EXPECT_EQ(getter->rawget("BaseClass"), Value(kGetVariableTemplate));
}

TEST_F(VariableNodesTest, TheStrictCheckRefusesLinksThatNoLongerFit) {
  // Must come before the changes below, since a variable skips its notices outside the editor.
  SetEditor(true);
  auto speed = Variable("FloatType", "V_1", "speed");
  auto [set, get] = Context()._SetupVariableNodeClass(speed);
  // Both classes and the context subscribe, so one change updates the pins, the node names and the
  // catalogue. The explicit pointer type passes them as observers instead of script values.
  speed->Subscribe(std::shared_ptr<VariableObserver>(set));
  speed->Subscribe(std::shared_ptr<VariableObserver>(get));
  speed->Subscribe(std::shared_ptr<VariableObserver>(bp->GetContext()));
  Declare("floats", [this](BlueNodeClass& k) {
    k.RegisterInput(1, Value(c.FloatType), "x");
    k.RegisterOutput(1, Value(c.FloatType), "y");
  });
  auto floats = Add("floats");
  auto setter = std::dynamic_pointer_cast<VariableTemplateNode>(bp->AddBluePrintNode(set, 0, 0));
  auto getter = std::dynamic_pointer_cast<VariableTemplateNode>(bp->AddBluePrintNode(get, 0, 0));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(floats->outputs, 1), PinUid(setter->inputs, 1)));
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(getter->outputs, 1), PinUid(floats->inputs, 1)));
  EXPECT_TRUE(setter->CheckPinTypes());
  EXPECT_TRUE(getter->CheckPinTypes());
  // The existing links stay in place when the type changes from float to string. The setter's
  // literal is reset and the strict check then fails on both nodes, naming the pin and the node at
  // the other end.
  speed->SetBaseRttiName(Value("StringType"));
  EXPECT_EQ(Pin(setter->inputs, 1)->rawget("literal"), Value(blueprint_defined::EMPTY_STRING))
      << "the literal is reset";
  EXPECT_FALSE(setter->CheckPinTypes());
  EXPECT_EQ(setter->compileResult, "input pin 1 not match with floats of pin1");
  EXPECT_FALSE(getter->CheckPinTypes());
  EXPECT_EQ(getter->compileResult, "output pin 1 not match with floats of pin1");
  speed->SetDisplayName("pace");
  EXPECT_EQ(get->nodeName, "Get V_pace");
  EXPECT_EQ(getter->GetName(), "Get V_pace");
  value::TablePtr variables = Context().GetAllNode()->rawget(blueprint_defined::Catalog::VAR).asTable();
  ASSERT_TRUE(variables);
  EXPECT_EQ(variables->length(), 2);
  // The setter and the getter of the variable make two entries, and the getter is the second.
  EXPECT_EQ(variables->rawget(2).asTable()->rawget("blueNodeName"), Value("Get V_pace"));
  // Removes both entries from the same table that was fetched above, so its length falls from 2 to
  // 0.
  Context()._RemoveVariableNodeClass(*speed);
  EXPECT_EQ(variables->length(), 0);
  SetEditor(false);
}

}  // namespace
}  // namespace glimmora::blueprint
