#pragma once
// The flow-control nodes' tests: a blueprint made from a description, compiled and running (not
// started), its nodes reached by key; the trace lines logged since the last look.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/controlflow/exec_chain.h"
#include "blueprint_nodes/node_declaration.h"
#include "nodes_support/graph_description.h"

namespace glimmora::blueprint::testing {

inline constexpr const char* kTick = "bluecore.bluenodes.event.tick";

// The stored path of a flow-control class.
inline std::string Flow(const char* file) {
  return NodePath("controlflow", file);
}

// A start node whose chain reaches exec input `input` of `key`, so that the compile takes in the node and
// what follows it (the blueprint is not started in these tests: the start chain does not run).
inline void Entered(GraphDescription& d, const std::string& key, std::int64_t input = 1) {
  const std::string entry = "entry:" + key + ":" + std::to_string(input);
  d.nodes.push_back({entry, "bluecore.bluenodes.event.start"});
  d.links.push_back(Exec(entry, 1, key, input));
}

class FlowTest : public BlueprintTest {
 protected:
  void SetUp() override {
    RegisterTraceNode(*rt);
    Fresh();
  }
  // A new, empty blueprint in place of the last.
  void Fresh() {
    if (bp && bp->IsRunning()) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", value::Value(MakeHostNode("host-path", "host")));
    log.Clear();
  }
  // Builds, compiles and runs the graph (not started); the compile is expected to pass.
  BuiltNodes Running(const GraphDescription& d) {
    BuiltNodes nodes = BuildGraph(*bp, d);
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
    log.Clear();
    return nodes;
  }
  // Types the any-type group of data input `input` of an any-type node as if it were linked to a pin of
  // `element` type (its arrays: the array of it); the input's literal becomes that type's default.
  static void Typed(BlueNode& node, const value::Value& element, std::int64_t input = 1) {
    auto& typed = dynamic_cast<BlueAnyTypeNode&>(node);
    typed._WalkThroughPin(node.inputs->rawget(input).asTable(), element, BlueUtility::GetArrayRtti(element));
  }
  // Runs the chain of the start node that enters `key` on `input` (made by Entered), as its event would.
  static void RunEntered(const BuiltNodes& nodes, const std::string& key, std::int64_t input = 1) {
    RunExecOutput(*nodes.at("entry:" + key + ":" + std::to_string(input)), 1);
  }
  template <class T>
  static T& As(const BuiltNodes& nodes, const std::string& key) {
    auto* node = dynamic_cast<T*>(nodes.at(key).get());
    if (!node) throw std::logic_error(key + " is not of the expected class");
    return *node;
  }
  // The trace lines logged since the last call, in order.
  std::vector<std::string> Traces() {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.text.starts_with("[trace] ")) out.push_back(line.text);
    log.Clear();
    return out;
  }

  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
