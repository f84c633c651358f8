/*
 * Builds blueprint graphs for tests from a plain description and supplies nodes whose effects a
 * test can observe. BuildGraph adds the described nodes, then their extra pins and literals, and
 * finally the links, reporting problems as test failures. RegisterTraceNode must have run in the
 * runtime before a graph can use the trace, count or fail node. The trace node writes marked log
 * lines, which TakeTraceLines later picks out of a captured log.
 */
#include "nodes_support/graph_description.h"

#include <gtest/gtest.h>

#include "blueprint/graph/node_classes.h"
#include "blueprint_nodes/node_declaration.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "value/text_form.h"

namespace glimmora::blueprint::testing {
namespace {

// Refuses to compile, so a test can put a failing node into a graph.
class FailingNode : public BlueNode {
 public:
  bool _OnCompile() override { return false; }
};

// The trace node's run, in a compiled plan (its producers then run from the plan's steps too).
std::int64_t TraceStep(const PlanStep& step) {
  // Inputs count from 1 in the order they were declared: 1 is the tag and 2 the value. The text is
  // built by the same function as in the node's direct run, so both ways of running leave equal
  // lines.
  core::LOG(TraceLine(value::ToText(step.In(1).Read()), value::ToText(step.In(2).Read())));
  return 1;
}

// Gives 0 when the pin table, the pin or its uid is missing. Callers treat 0 as "no such pin".
std::int64_t PinUid(const value::TablePtr& pins, std::int64_t argId) {
  value::TablePtr pin = pins ? pins->rawget(argId).asTable() : nullptr;
  return pin ? pin->rawget("uid").asInteger().value_or(0) : 0;
}

}  // namespace

// Nodes passed in `present` can be named by the links under their keys. A described node with the
// same key takes the place of the present one.
BuiltNodes BuildGraph(BluePrint& graph, const GraphDescription& description, BuiltNodes present) {
  BuiltNodes nodes = std::move(present);
  for (const NodeSpec& spec : description.nodes) {
    BlueNodePtr node = graph.AddBluePrintNode(value::Value(spec.path), 0, 0);
    EXPECT_TRUE(node) << "no node of " << spec.path;
    if (!node) continue;
    nodes[spec.key] = node;
    for (const std::string& direction : spec.added)
      EXPECT_TRUE(graph.AddNodePin(node->uid, direction)) << "no pin added to " << spec.key;
    // Literals come after the added pins, so a literal can also address an input that was just
    // added.
    for (const auto& [argId, literal] : spec.literals) {
      const std::int64_t pin = PinUid(node->inputs, argId);
      EXPECT_NE(pin, 0) << spec.key << " has no input " << argId;
      if (pin) graph.SetInputPinLiteral(pin, literal);
    }
  }
  for (const LinkSpec& link : description.links) {
    const auto from = nodes.find(link.from), to = nodes.find(link.to);
    if (from == nodes.end() || to == nodes.end()) {
      // Records the failure and moves on, so one wrong name does not hide errors in the remaining
      // links.
      ADD_FAILURE() << "a link names an unknown node: " << link.from << " -> " << link.to;
      continue;
    }
    const std::int64_t out =
        PinUid(link.exec ? from->second->execOutputs : from->second->outputs, link.output);
    const std::int64_t in = PinUid(link.exec ? to->second->execInputs : to->second->inputs, link.input);
    // The test stops at a uid of 0, so the graph is asked to link just when both pins were found.
    EXPECT_TRUE(out && in && graph.LinkPinToPin(out, in))
        << (link.exec ? "exec " : "data ") << link.from << "." << link.output << " -> " << link.to << "."
        << link.input;
  }
  return nodes;
}

std::string TraceLine(const std::string& tag, const std::string& value) {
  return "[trace] " + tag + " " + value;
}

void RegisterTraceNode(runtime::Runtime& rt) {
  static const char key = 0;
  // The flag is kept per runtime under the address of `key`, so a second call in one runtime does
  // nothing while a new runtime gets its own registration.
  bool& registered = rt.Local<bool>(&key, [] { return false; });
  if (registered) return;
  registered = true;
  const auto& types = core::types::ScriptTypes();
  NodeDeclaration trace =
      NodeDeclaration("trace", "trace")
          .Hidden()
          .In("tag", value::Value(types.StringType))
          .In("value", value::Value(types.AnyType))
          .ExecIn("exec")
          .ExecOut("then")
          .Run([](BlueNode&, const value::Values& args, value::Values& outputs) {
            outputs.clear();
            core::LOG(TraceLine(value::ToText(InputAt(args, 1)), value::ToText(InputAt(args, 2))));
          })
          .Compiled([](const BlueNode&, const StepInputs&) {
            return CompiledStep{TraceStep, nullptr, 0.0};
          });
  NodeDeclaration count = NodeDeclaration("count", "count")
                              .Hidden()
                              .Type(blueprint_defined::STATIC_FUNCTION_NODE)
                              .Out("count", value::Value(types.AnyType))
                              .Run([](BlueNode& node, const value::Values&, value::Values& outputs) {
                                // The counter lives in the node's own table. The first run yields
                                // 1 and the second 2, so the output tells how often the node was
                                // evaluated.
                                const std::int64_t pulls = node.rawget("pulls").asInteger().value_or(0) + 1;
                                node.rawset("pulls", value::Int(pulls));
                                outputs.assign(1, value::Int(pulls));
                              });
  NodeDeclaration fail = NodeDeclaration("fail", "fail").Hidden().ExecIn("exec").ExecOut("then").Class([] {
    return BlueNodeClass::Define<FailingNode>();
  });
  RegisterFolder(rt.Get<BlueNodeClasses>(), {"tests", {trace, count, fail}});
}

std::vector<std::string> TakeTraceLines(corelib::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("[trace] ")) out.push_back(line.text);
  // Clearing drops the other captured lines as well, so a test that needs them must read them
  // first. The next call returns just what was logged since this one.
  log.Clear();
  return out;
}

}  // namespace glimmora::blueprint::testing
