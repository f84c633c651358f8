/*
 * Registers node classes built on ProbeNode in the test's runtime and places instances of them in
 * the fixture's blueprint. A test declares a name first, adds nodes by that name, then finds their
 * pins by argument id to link them.
 */
#include "blueprint/graph/graph_fixture.h"

namespace glimmora::blueprint::testing {

GraphTest::GraphTest() {
  bp = BluePrint::Make();
}

BlueNodeClassPtr GraphTest::Declare(const std::string& name, std::function<void(BlueNodeClass&)> pins) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<ProbeNode>();
  cls->nodeName = name;
  pins(*cls);
  rt->Get<BlueNodeClasses>().Register("tests.nodes." + name, cls);
  return cls;
}

std::shared_ptr<ProbeNode> GraphTest::Add(const std::string& name, double x, double y) {
  // The cast gives null when the class under this name makes a node that is not a ProbeNode.
  return std::dynamic_pointer_cast<ProbeNode>(
      bp->AddBluePrintNode(value::Value("tests.nodes." + name), x, y));
}

std::shared_ptr<ProbeNode> GraphTest::AddReader() {
  Declare("reader", [this](BlueNodeClass& k) {
    k.RegisterInput(1, value::Value(c.AnyType), "a");
    k.RegisterInput(2, value::Value(c.AnyType), "b");
    k.RegisterExecInput(1, "in");
  });
  return Add("reader");
}

void GraphTest::DeclareClass(const std::shared_ptr<BluePrint>& blueprint, const std::string& id,
                             const std::string& name) {
  blueprint->SetClassID(value::Value(id), value::Value(name));
  Rtti().RegisterClassAddRef(value::Value(blueprint), value::Value());
}

value::TablePtr GraphTest::Pin(const value::TablePtr& list, std::int64_t argId) {
  return list->rawget(argId).asTable();
}

// A pin whose uid is no integer answers 0; a missing pin is not covered by that fallback.
std::int64_t GraphTest::PinUid(const value::TablePtr& list, std::int64_t argId) {
  return Pin(list, argId)->rawget("uid").asInteger().value_or(0);
}

}  // namespace glimmora::blueprint::testing
