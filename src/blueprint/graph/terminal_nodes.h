#pragma once
// Terminal producers: the nodes the compiler puts behind data inputs that use a literal. None of them
// runs anything when pulled.
// - ConstantNode holds one value and answers it for any output index; it belongs to no graph.
// - BlueSelfNode answers the host scene node its blueprint stored under THIS (nothing before awake);
//   one per blueprint, shared by every input whose literal is the self marker.
// - BlueNoneNode answers no value.
#include "blueprint/graph/blue_node.h"

namespace glimmora::blueprint {

class ConstantNode : public BlueNode {
 public:
  static std::shared_ptr<ConstantNode> Make(value::Value value);
  // A constant that answers an object without holding it: the blueprint whose graph holds the
  // constant (a self literal), which would otherwise hold itself through its own compiled links.
  static std::shared_ptr<ConstantNode> MakeWeak(const value::TablePtr& object);
  // The same for an engine object that holds the graph in turn (the host node of a self literal).
  static std::shared_ptr<ConstantNode> MakeWeak(const value::NativePtr& object);
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  value::Value GetOutputByIndex(std::int64_t) const override {
    if (!literal.isAbsent()) return literal;
    if (value::NativePtr handle = weakHandle_.lock()) return value::Value(handle);
    return value::Value(weak_.lock());
  }

  std::string name = "ConstantNode";
  value::Value literal;

 private:
  std::weak_ptr<value::Table> weak_;
  std::weak_ptr<value::NativeObject> weakHandle_;
};

class BlueSelfNode : public BlueNode {
 public:
  static std::shared_ptr<BlueSelfNode> Make(const std::shared_ptr<BluePrint>& graph);
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  value::Value GetOutputByIndex(std::int64_t) const override;
};

class BlueNoneNode : public BlueNode {
 public:
  static std::shared_ptr<BlueNoneNode> Make(const std::shared_ptr<BluePrint>& graph);
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  value::Value GetOutputByIndex(std::int64_t) const override { return {}; }
};

// The three classes, made once per runtime.
struct TerminalNodeClasses {
  TerminalNodeClasses();
  BlueNodeClassPtr constant, self, none;
};

}  // namespace glimmora::blueprint
