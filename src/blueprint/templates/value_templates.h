#pragma once
// The value node templates: a node that reads or writes one value of something the scene holds, a
// member of a script instance (GetScriptValue "get_script_value", SetScriptValue "set_script_value")
// or a parameter of a camera post effect (GetPostEffectValue "get_posteffect_value",
// SetPostEffectValue "set_posteffect_value"). The derived node declares every pin: data input 1 the
// reference (a script-instance or post-effect reference node), 2 the name (a combo, EMPTY_STRING
// for no choice), 3 the value to write (set templates); data output 1 the value read (get
// templates). The name combo belongs to the node: each node has its own pin info for input 2 whose
// type is a fresh ClassifyType subtype offering the names whose value is of the node's kind
// (_IsRightType); the other pin infos stay the class's.
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"

namespace glimmora::blueprint {

class ValueTemplateNode : public BlueNode {
 public:
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  // The node's own pin-info table and an empty name combo.
  void _SetupInstanceInfoTable();
  // The names the combo offers, in order (empty before set-up).
  const std::vector<std::string>& OfferedNames() const { return offered_; }
  // The chosen name (literal of data input 2); EMPTY_STRING when none.
  std::string ChosenName() const;

  void _OnDeserializePost() override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnUnLink(const value::TablePtr& pin) override;

  value::ClassPtr myUnFixComboType;

 protected:
  void Offer(std::vector<std::string> names);
  bool HasChoice() const;
  // The type the node's own name choice extends (an unnamed extension of it): ClassifyType here.
  virtual value::ClassPtr ChoiceBase() const;

 private:
  RetypedInputs ownInputs_;
  std::vector<std::string> offered_;
};

class PostEffectValueTemplate : public ValueTemplateNode {
 public:
  // Offers the parameters of the reference node's post effect that pass _IsRightType.
  void SetParaEnum(const BlueNodePtr& reference);
  virtual bool _IsRightType(const value::Value& /*value*/) const { return true; }
  bool _OnCompile() override;
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;
  void _OnUpdateByEditor() override;
};

class GetPostEffectValue : public PostEffectValueTemplate {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

class SetPostEffectValue : public PostEffectValueTemplate {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

class ScriptValueTemplate : public ValueTemplateNode {
 public:
  virtual bool _IsRightType(const value::Value& /*name*/, const value::Value& /*value*/,
                            const value::Value& /*instance*/) const {
    return true;
  }
  // Offers the members of the reference node's script instance that pass _IsRightType.
  void FillFrom(const BlueNodePtr& reference);
  void _OnDeserializePost() override;
  void _OnLink(const value::TablePtr& pin, const BlueNodePtr& other,
               const value::TablePtr& otherPin) override;

 protected:
  // The compile steps shared by both script templates after the choice and link checks.
  bool CheckInstance(bool reportMissingComponent);
};

class GetScriptValue : public ScriptValueTemplate {
 public:
  bool _OnCompile() override;
};

class SetScriptValue : public ScriptValueTemplate {
 public:
  bool _OnCompile() override;
};

// The script instance a script-instance reference node names (its component's instance under `ins`),
// absent when the component or the instance is gone.
value::Value ReferencedInstance(const BlueNode& reference);

}  // namespace glimmora::blueprint
