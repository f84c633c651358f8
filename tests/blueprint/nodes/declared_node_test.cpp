// A declared class with a compiled step: a blueprint's plan runs the step, a pull through Update runs
// the body, and both give the same outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/types/script_types.h"
#include "nodes_support/graph_description.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using value::Value;

constexpr const char* kDouble = "bluecore.bluenodes.tests.declared.double";

// Adds to "runs" on the node at each call, which the body does not do; that count is how the test
// tells the two paths apart. A node that has not run yet holds no count and is taken as 0.
std::int64_t DoubleStep(const PlanStep& step) {
  step.node->rawset("runs", value::Int(step.node->rawget("runs").asInteger().value_or(0) + 1));
  // Writes straight into the node's results, whereas the body fills the outputs handed to it.
  step.node->outputResults.assign(1, value::Num(2 * step.In(1).Number()));
  return 1;
}

class DeclaredNodes : public testing::BlueprintTest {
 protected:
  void SetUp() override {
    BluePrint::Make();
    testing::RegisterTraceNode(*rt);
    const value::Value real(core::types::ScriptTypes().FloatType);
    RegisterFolder(rt->Get<BlueNodeClasses>(),
                   {"tests.declared",
                    {NodeDeclaration("double", "double")
                         .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                         .In("x", real)
                         .Out("2x", real)
                         .Run([](BlueNode&, const value::Values& args, value::Values& outputs) {
                           // The same sum as the step, without the count. The two must be kept
                           // equal, or a node would answer differently when pulled than when
                           // planned.
                           outputs.assign(1, value::Num(2 * Operand::NumberOf(InputAt(args, 1))));
                         })
                         .Compiled([](const BlueNode&, const StepInputs&) {
                           return CompiledStep{DoubleStep, nullptr, 0.0};
                         })}});
  }
};

// The tick node hands on the frame time, so a frame of 0.25 must reach the trace as 0.5. "double"
// has no exec link; it runs because "seen" needs its output.
TEST_F(DeclaredNodes, APlanRunsTheCompiledStepAndAPullTheBody) {
  auto bp = BluePrint::Make();
  bp->rawset("Node", Value(testing::MakeHostNode("host-path", "host")));
  testing::BuiltNodes nodes = testing::BuildGraph(
      *bp, {.nodes = {{"tick", "bluecore.bluenodes.event.tick"},
                      {"double", kDouble},
                      {"seen", testing::kTracePath, {{1, Value("seen")}}}},
            .links = {Exec("tick", 1, "seen"), Data("tick", 1, "double", 1), Data("double", 1, "seen", 2)}});
  bp->Awake();
  ASSERT_TRUE(bp->CompileCode());
  bp->Run();
  bp->Start();
  // Drops what the start logged, leaving only the lines of the one frame below.
  log.Clear();
  bp->Update(0.25);
  EXPECT_TRUE(log.Contains(testing::TraceLine("seen", value::ToText(value::Num(0.5)))));
  EXPECT_EQ(nodes.at("double")->rawget("runs"), value::Int(1)) << "the plan ran the step";
  // The input is pulled again and is still 0.25, so the body must give 0.5 as well. A count still
  // at 1 shows that this result did not come from the step.
  nodes.at("double")->Update();
  EXPECT_EQ(nodes.at("double")->rawget("runs"), value::Int(1)) << "Update runs the body";
  EXPECT_EQ(nodes.at("double")->outputResults, value::Values{value::Num(0.5)});
  bp->Stop();
}

}  // namespace
}  // namespace glimmora::blueprint
