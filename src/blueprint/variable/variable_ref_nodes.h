#pragma once
// Reference nodes of variables: GetVariableRef ("bluecore.variable.getvariable_ref") and SetVariableRef
// ("bluecore.variable.setvariable_ref"), dynamic nodes stored under "BlueDynamicNode" that name their
// target by a blueprint component (`refComp`, absent for a local variable of the node's own function
// graph) and a variable id (`varName`). The target graph is found again at every set-up (each compile,
// each editor sync, each wake): the component's first script instance, or the node's own graph.
#include <optional>
#include <string>

#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/variable/blue_variable_info.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kGetVariableRefPath = "bluecore.variable.getvariable_ref";
inline constexpr std::string_view kSetVariableRefPath = "bluecore.variable.setvariable_ref";

class VariableRefNode : public BlueDynamicNode {
 public:
  bool _Setup();
  bool _OnCompile() override;
  // (blueprint component, variable id, local flag).
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool IsAllowDuplicate() override;
  BlueNodePtr _OnDuplicate() override;
  // Brings the pins back in line with the variable (the editor, each time the blueprint is shown).
  virtual void SyncEd() = 0;

  const std::optional<std::string>& GetVariableName() const { return varName; }
  std::shared_ptr<BluePrint> GetRefBluegraph() const { return target_.lock(); }
  bool IsVarArrayEd() const;

  value::Value refComp;
  bool isLocal = false;
  std::optional<std::string> varName;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  virtual bool IsSet() const = 0;
  std::string ClassName() const { return IsSet() ? "SetVariableRef" : "GetVariableRef"; }
  // "function" for a local variable, else the name of the scene node that hosts the component.
  std::string HostText() const;
  BlueVariableInfoPtr TargetVariable() const;
  bool ComponentLost() const;
  // Fails the node with a reason (logged as an error when `logged`).
  bool Fail(const std::string& reason, bool logged);
  // The pins typed and named after the variable.
  virtual void TypePins(const BlueVariableInfo& variable) = 0;
  void Retype(std::int64_t pinType, const value::Value& rtti, std::string name, std::string tips);

  std::weak_ptr<BluePrint> target_;
};

class GetVariableRef : public VariableRefNode {
 public:
  Branch Update(std::optional<std::int64_t> = std::nullopt) override { return std::nullopt; }
  value::Value GetOutputByIndex(std::int64_t index) const override;
  void SyncEd() override;

 protected:
  bool IsSet() const override { return false; }
  void TypePins(const BlueVariableInfo& variable) override;
};

class SetVariableRef : public VariableRefNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  value::Value GetOutputByIndex(std::int64_t index) const override;
  void SyncEd() override;

 protected:
  bool IsSet() const override { return true; }
  void TypePins(const BlueVariableInfo& variable) override;
  void TypeInput(const BlueVariableInfo& variable);
};

void RegisterVariableRefNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
