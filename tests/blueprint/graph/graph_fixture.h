#pragma once
// Small node classes of the graph tests, registered under "tests.nodes.<name>" in the test's runtime,
// and a blueprint to put them in.
#include <functional>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/support/blueprint_fixture.h"

namespace glimmora::blueprint::testing {

// A node whose operation and branch are set per instance; it counts its runs.
class ProbeNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override {
    ++runs;
    seen = args;
    return operation ? operation(args) : value::Values{};
  }
  Branch _OnNextBranch() override { return branch; }
  void _OnReset() override { inputsAtReset = inputArgs.size(); }
  void _OnStop() override { inputsAtStop = inputArgs.size(); }
  void _OnUnLink(const value::TablePtr& pin) override { unlinked.push_back(pin); }

  std::function<value::Values(const value::Values&)> operation;
  Branch branch = 1;
  int runs = 0;
  value::Values seen;
  size_t inputsAtReset = 99, inputsAtStop = 99;
  std::vector<value::TablePtr> unlinked;
};

class GraphTest : public BlueprintTest {
 protected:
  GraphTest();
  // A class of ProbeNode registered under "tests.nodes.<name>".
  BlueNodeClassPtr Declare(const std::string& name, std::function<void(BlueNodeClass&)> pins);
  std::shared_ptr<ProbeNode> Add(const std::string& name, double x = 0, double y = 0);
  // A node with two inputs of any type ("a", "b") after an exec input: it records what it reads.
  std::shared_ptr<ProbeNode> AddReader();
  // Gives a blueprint a class id and name and declares its class (editor mode).
  void DeclareClass(const std::shared_ptr<BluePrint>& blueprint, const std::string& id,
                    const std::string& name);
  static std::int64_t PinUid(const value::TablePtr& list, std::int64_t argId);
  static value::TablePtr Pin(const value::TablePtr& list, std::int64_t argId);

  std::shared_ptr<BluePrint> bp;
};

}  // namespace glimmora::blueprint::testing
