/*
 * Exercises a legacy node that stands for a member function inside a blueprint graph. The fixture
 * puts the blueprint on a component of a host node, and the tests hand the node that component
 * together with a function id, so a callee is found through component, blueprint and id. While the
 * function exists, the node mirrors its name and parameters as pins and follows edits in editor
 * mode. When the function cannot be found, the node has no data input pins, does not compile and
 * yields no results.
 */
#include "blueprint/members/func_inst_node.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/members/blue_function.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using value::Value;

// The blueprint `bp` hosted by a blueprint component, with a member function of two inputs and an
// output.
class FuncInstanceTest : public GraphTest {
 protected:
  FuncInstanceTest() {
    component = std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(
        host->CreateComponent(tamrixcore::CT_BLUEPRINT));
    component->AddInstance(blueprint_defined::BlueprintInstanceKey, Value(bp));
    function = bp->CreateFunction();
    // Two inputs and then one output, which by default are named input1, input2 and output1; the
    // pin checks below rely on those names.
    for (bool input : {true, true, false}) function->AddBlueFunctionInfo(input);
    function->SetName("Mix");
  }
  // As a scene does when it lets a node go: its components leave it, so that the blueprint and the
  // legacy node's hold on the component are let go.
  ~FuncInstanceTest() override { host->Release(); }
  std::shared_ptr<FuncInstanceNode> Legacy(std::int64_t ftnUid) {
    return std::dynamic_pointer_cast<FuncInstanceNode>(
        bp->AddBluePrintNode(Value(kFuncInstNodePath), 0, 0,
                             {value::Int(blueprint_defined::FuncType::LOCAL), value::Int(ftnUid),
                              value::Int(0), Value(component)}));
  }
  static std::vector<std::string> Names(const BlueNode& node, std::int64_t pinType) {
    std::vector<std::string> names;
    for (const auto& [argId, info] : node.PinInfos(pinType)) names.push_back(info->name);
    return names;
  }
  // Initialised before the constructor body runs, which needs it there to create the component.
  std::shared_ptr<tamrixcore::Node> host = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  std::shared_ptr<tamrixcore::ScriptComponent> component;
  std::shared_ptr<BlueFunction> function;
};

TEST_F(FuncInstanceTest, TheNodeTakesItsFunctionsNameAndParameters) {
  auto node = Legacy(function->GetFuncId());
  ASSERT_TRUE(node);
  EXPECT_TRUE(log.Contains("FuncInstanceNode:new"));
  EXPECT_EQ(node->GetDisplayName(), "Mix") << "no prefix";
  EXPECT_EQ(node->GetFunction(), function);
  EXPECT_EQ(node->GetFunctionType(), blueprint_defined::MEMBER_FUNCTION_NODE);
  EXPECT_EQ(Names(*node, blueprint_defined::PIN_DATA_INPUT), (std::vector<std::string>{"input1", "input2"}));
  EXPECT_EQ(Names(*node, blueprint_defined::PIN_DATA_OUTPUT), (std::vector<std::string>{"output1"}));
  EXPECT_EQ(node->inputs->length(), 2);
  EXPECT_TRUE(node->_OnCompile());

  // Editor mode is on for the edits that follow, which the node picks up without a separate
  // synchronising call.
  SetEditor(true);
  function->SetName("Blend");
  EXPECT_EQ(node->GetDisplayName(), "Blend");
  function->AddBlueFunctionInfo(true);
  EXPECT_EQ(node->inputs->length(), 3) << "pins follow at once";
  ParamAt(*function->GetInputInfo(), 1)->_SetName("first");
  EXPECT_EQ(Names(*node, blueprint_defined::PIN_DATA_INPUT).front(), "first");
  // Index 2 removes input2 from first, input2, input3. The last parameter keeps its name input3
  // although it moves up to second place, so names are not renumbered.
  function->DeleteBlueFunctionInfo(true, 2);
  EXPECT_EQ(Names(*node, blueprint_defined::PIN_DATA_INPUT), (std::vector<std::string>{"first", "input3"}));
  auto copy = std::dynamic_pointer_cast<FuncInstanceNode>(bp->CopyBluePrintNode(node->GetUid(), {1, 1}));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetDisplayName(), "Blend");
  EXPECT_EQ(copy->inputs->length(), 2);
  SetEditor(false);
}

TEST_F(FuncInstanceTest, DeletingTheFunctionInTheEditorDeletesTheNode) {
  auto node = Legacy(function->GetFuncId());
  // Taken before the deletion, because the check afterwards looks the node up by uid.
  const std::int64_t uid = node->GetUid();
  SetEditor(true);
  bp->DeleteFunctionByIndex(blueprint_defined::FuncType::LOCAL, function->GetFuncId(), Value());
  SetEditor(false);
  EXPECT_FALSE(bp->NodeOf(uid));
}

TEST_F(FuncInstanceTest, AMissingFunctionReadsWithoutDataPinsAndFailsToCompile) {
  const struct {
    std::function<void(FuncInstanceNode&)> change;
    const char* what;
  } cases[] = {
      {[](FuncInstanceNode& n) { n.ftnUid = value::Int(999); }, "no such function"},
      {[](FuncInstanceNode& n) { n.comp = Value(); }, "no component"},
      {[&](FuncInstanceNode& n) {
         n.comp = Value(std::make_shared<tamrixcore::ScriptComponent>(host, tamrixcore::CT_BLUEPRINT));
       },
       "a component without blueprint"},
  };
  for (const auto& c : cases) {
    // The node is made straight from its registered class instead of through the graph, so that
    // the reference can be spoiled between _OnConstruct and _OnDeserializePost. The latter then
    // resolves the spoiled reference, as for a node read with a stale one.
    auto loaded = std::dynamic_pointer_cast<FuncInstanceNode>(
        rt->Get<BlueNodeClasses>().Find(kFuncInstNodePath)->New(bp));
    loaded->_OnConstruct({value::Int(blueprint_defined::FuncType::LOCAL), value::Int(function->GetFuncId()),
                          value::Int(0), Value(component)});
    c.change(*loaded);
    loaded->_OnDeserializePost();
    EXPECT_TRUE(loaded->PinInfos(blueprint_defined::PIN_DATA_INPUT).empty()) << c.what;
    EXPECT_FALSE(loaded->_OnCompile()) << c.what;
    EXPECT_EQ(loaded->compileResult, "function not found") << c.what;
    // Running the unresolved node is harmless to the caller: it gives an empty result list even
    // though an argument is passed.
    EXPECT_TRUE(loaded->_OnUpdate({value::Num(1)}).empty()) << c.what;
  }
}

}  // namespace
}  // namespace glimmora::blueprint
