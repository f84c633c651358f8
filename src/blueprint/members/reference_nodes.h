#pragma once
// Reference nodes: a node that answers one object of the scene on its data output 1.
// - "bluecore.reference.blue_node_ref" (REF_NODE): a scene node (`refNode`);
// - "bluecore.reference.blue_comp_ref" (COMPONENT_NODE): a component (`comp`, or nothing);
// - "bluecore.reference.blueprint_ref" (COMPONENT_NODE): a blueprint component (`comp`), answering its
//   blueprint;
// - "bluecore.reference.blue_scriptcomp_ins_ref" (COMPONENT_CONTENT_NODE): the instance `ins` of a
//   script component (`comp`, `compName`);
// - "bluecore.reference.blue_camera_posteffect_ref" (COMPONENT_CONTENT_NODE): the post effect at
//   `postEffectIdx` of a camera component (`comp`, `compName`), found again after reading.
// The object is answered when read (GetOutputByIndex, any index), never stored as an output.
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

class ReferenceNode : public BlueNode {
 public:
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  void _OnDeserialize() override { BuildOutput(); }
  value::Value GetOutputByIndex(std::int64_t /*index*/) const override { return GetRef(); }
  // The referenced object (nothing when it is gone).
  virtual value::Value GetRef() const = 0;

 protected:
  virtual value::Value OutputType() const = 0;
  void BuildOutput();

 private:
  OwnPinInfos own_;
};

class BlueNodeRef : public ReferenceNode {
 public:
  void _OnConstruct(const value::Values& args) override;
  value::Value GetRef() const override { return refNode; }
  value::Value refNode;
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  value::Value OutputType() const override;
};

// A reference to a component (`comp`); the blueprint reference answers the component's blueprint.
class BlueCompRef : public ReferenceNode {
 public:
  void _OnConstruct(const value::Values& args) override;
  void _OnBeginCreateEd(const value::Values& args) override;
  value::Value GetRef() const override;
  value::Value comp;
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  value::Value OutputType() const override;
  bool AnswersBlueprint() const;
};

// A reference to a part of a component: a script instance or a camera post effect.
class ComponentContentRef : public ReferenceNode {
 public:
  // (component, instance key or post-effect index, component name).
  void _OnConstruct(const value::Values& args) override;
  void _OnDeserialize() override;
  value::Value GetRef() const override;
  value::Value comp, ins, postEffectIdx, compName;
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  value::Value OutputType() const override;
  bool IsPostEffect() const;

 private:
  value::Value postEffect_;
};

void RegisterReferenceNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
