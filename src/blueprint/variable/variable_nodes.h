#pragma once
// Get and set nodes of a graph's variables. The templates "bluecore.variable.getvariable" and
// "bluecore.variable.setvariable" make one specialised class per variable and graph (its spec data
// {RefVarId: the variable id}); the class's pins take the variable's type and display name and follow
// the variable when the editor changes it. At run time a node reads or writes the variable's slot on
// its graph, keyed by the id: a get node answers the slot's value at the moment it is read.
//
// A stored node holds its class in `luaPath` (stored as an empty "BlueNode" record) beside `BaseClass`
// (the template path) and `SpecData`; the graph's context turns these back into the class.
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/variable/blue_variable_info.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kGetVariableTemplate = "bluecore.variable.getvariable";
inline constexpr std::string_view kSetVariableTemplate = "bluecore.variable.setvariable";

class VariableNodeClass : public BlueNodeClass, public VariableObserver {
 public:
  VariableNodeClass(value::ClassPtr record, bool isSet, const std::shared_ptr<BluePrint>& graph,
                    value::TablePtr specData);

  bool IsSet() const { return isSet_; }
  const std::string& VariableId() const { return id_; }
  const value::Value& SlotKey() const { return slotKey_; }
  const value::TablePtr& GetSpecData() const { return specData_; }
  std::string_view GetTemplateClass() const { return isSet_ ? kSetVariableTemplate : kGetVariableTemplate; }
  std::shared_ptr<BluePrint> Graph() const { return graph_.lock(); }
  // The variable of the id in the graph (none while a load has not read it yet).
  BlueVariableInfoPtr Variable() const;

  // (Re)registers the data pins from the variable and names the class after its display name.
  void _GenerateDataPin(const BlueVariableInfo& variable);
  // After a load: a class still without its data pins takes them from its variable.
  void _OnClassDeserializePost();
  void onPropertyChange(BlueVariableInfo& variable, std::int64_t property, const value::Value& oldValue,
                        const value::Value& newValue) override;
  // The live nodes of a set class.
  std::vector<BlueNodePtr> Nodes() const;
  void _OnNodeMade(const BlueNodePtr& node) const override;

 private:
  bool isSet_;
  std::weak_ptr<BluePrint> graph_;
  value::TablePtr specData_;
  std::string id_;
  value::Value slotKey_;
  mutable std::vector<std::weak_ptr<BlueNode>> nodes_;
};
using VariableNodeClassPtr = std::shared_ptr<VariableNodeClass>;

// The specialised class of a template path for a graph and spec data; none (logged) for another path.
// An absent id in the spec data is an assertion failure (value::Error).
VariableNodeClassPtr ExtendVariableTemplate(std::string_view templatePath,
                                            const std::shared_ptr<BluePrint>& graph,
                                            const value::TablePtr& specData);

// A set node's input default: an empty list for an array, else the literal of the variable's default.
value::Value VariableInputDefault(const BlueVariableInfo& variable);

// What the get and set nodes share: the slot, the compile check and the stored members.
class VariableTemplateNode : public BlueNode {
 public:
  const VariableNodeClass& VariableClass() const { return static_cast<const VariableNodeClass&>(cls()); }
  const std::string& GetVariableName() const { return VariableClass().VariableId(); }
  std::shared_ptr<BluePrint> GetRefBluegraph() const { return GetGraph(); }
  bool IsVarArrayEd() const;
  // The type check of the node's links against the variable (the strict compile); the reason in
  // compileResult.
  bool CheckPinTypes();
  bool _OnCompile() override;
  void _OnDeserialize() override;
  void _OnUpdateByEditor() override { CheckPinTypes(); }
  BlueNodePtr _OnDuplicate() override;
  value::Value GetOutputByIndex(std::int64_t index) const override;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  value::Value Slot() const;
  bool CheckInputSide();
  bool CheckOutputSide();
};

class GetVariableNode : public VariableTemplateNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx = std::nullopt) override;
};

class SetVariableNode : public VariableTemplateNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

}  // namespace glimmora::blueprint
