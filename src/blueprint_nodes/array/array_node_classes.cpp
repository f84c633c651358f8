/*
 * Builds the classes behind the array nodes. AnyTypeBodyClass puts a body into a class object, and
 * a node of that class fetches it through cls() when it runs, so the nodes share one body and hold
 * none themselves. MakeArray overrides the run instead: it gathers its data inputs into a table,
 * its registered operations append and remove inputs, and _OnOrderChange keeps an input's name
 * equal to its position.
 */
#include "blueprint_nodes/array/array_node_classes.h"

#include <string>

#include "blueprint_nodes/controlflow/appended_pin.h"
#include "core/logging.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;

class AnyTypeBodyNodeClass : public BlueNodeClass {
 public:
  using BlueNodeClass::BlueNodeClass;
  NodeBody body;
};

class AnyTypeBodyNode : public BlueAnyTypeNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override {
    value::Values outputs;
    _OnUpdateInto(args, outputs);
    return outputs;
  }
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override {
    // The unchecked cast holds because AnyTypeBodyNode is local to these lines and
    // AnyTypeBodyClass, the one place that defines a class for it, wraps the record in an
    // AnyTypeBodyNodeClass.
    static_cast<const AnyTypeBodyNodeClass&>(cls()).body(*this, args, outputs);
  }
  bool OutputsInPlace() const override { return true; }
};

std::string Element(std::int64_t n) {
  return "[" + std::to_string(n) + "]";
}

}  // namespace

BlueNodeClassPtr AnyTypeBodyClass(NodeBody body) {
  auto cls = std::make_shared<AnyTypeBodyNodeClass>(
      core::DefineClass<AnyTypeBodyNode>(BlueAnyTypeNode::BaseRecord(), std::nullopt));
  cls->body = std::move(body);
  return cls;
}

BlueNodeClassPtr MakeArray::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<MakeArray>(std::nullopt, BaseRecord());
  // A new input copies type and default from input 1, so the elements stay of one type. With two
  // inputs present n is 3 and the pin is named "[3]"; with none left it falls back to AnyType and
  // a nil default.
  auto add = [](BlueNode& node) -> value::TablePtr {
    auto& self = static_cast<MakeArray&>(node);
    const std::int64_t n = NextArgId(self, bd::PIN_DATA_INPUT);
    const PinInfoMap& inputs = self.PinInfos(bd::PIN_DATA_INPUT);
    const auto first = inputs.find(1);
    const bool typed = first != inputs.end();
    BlueDynamicAnyTypePinsNode::Appended pin =
        FreshPin(self, Element(n), Element(n));  // "[1]" when none is left
    pin.rtti = typed ? first->second->rtti : value::Value(core::types::ScriptTypes().AnyType);
    pin.defaultValue = typed ? first->second->defaultValue : value::Value();
    pin.groupName = std::string(DEFAULT_GROUP);
    return self.AppendInput(pin);
  };
  auto del = [](BlueNode& node, const value::TablePtr& pin) {
    static_cast<MakeArray&>(node).RemoveInput(pin);
  };
  cls->RegisterMore(bd::MORE_INPUT, MorePins("arraymore", "an array element", add, del));
  return cls;
}

void MakeArray::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  // The table must be new at each run: nodes further on may change the array in place, and a
  // reused one would alter results already handed out.
  value::TablePtr made = value::Table::Make();
  const auto count = static_cast<std::int64_t>(PinInfos(bd::PIN_DATA_INPUT).size());
  // By position: an input without a value leaves its place empty.
  for (std::int64_t k = 1; k <= count; ++k) made->rawset(k, InputAt(args, k));
  outputs.assign({value::Value(made)});
}

value::Values MakeArray::_OnUpdate(const value::Values& args) {
  value::Values outputs;
  _OnUpdateInto(args, outputs);
  return outputs;
}

void MakeArray::_OnOrderChange(PinInfo& info, std::int64_t, std::int64_t newArgId) {
  // Other pins, such as the output "result", keep their names when their argId changes.
  if (info.pinType != bd::PIN_DATA_INPUT) return;
  info.name = Element(newArgId);
  info.tips = info.name;
  core::ERROR("pinInfo Update " + info.name + "," + info.tips);
}

}  // namespace glimmora::blueprint
