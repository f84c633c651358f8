#pragma once
// Reference nodes: a node with one data output that answers one object of the scene.
//
// | class                   | path (bluecore.reference.)  | display name       | node type             |
// | BlueCompRef             | blue_comp_ref               | "ref_component"    | COMPONENT_NODE        |
// | BlueNodeRef             | blue_node_ref               | "ref_node"         | REF_NODE              |
// | BlueScriptCompInsRef    | blue_scriptcomp_ins_ref     | SCRIPT_INS         | COMPONENT_CONTENT_NODE|
// | BlueCameraPostEffectRef | blue_camera_posteffect_ref  | CAMERA_POSTEFFECT  | COMPONENT_CONTENT_NODE|
// | BlueprintRef            | blueprint_ref               | "ref blueprint"    | REF_BLUEPRINT         |
//
// The first four are dynamic nodes whose output description is stored with them (its type, name and
// hint follow the target); the blueprint reference keeps unstored copies and sets its output up again
// after every load. The target is stored as a scene-object reference and bound again by the bundle
// reader; a lost target leaves the node in its graph, failing to compile with a message.
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/members/reference_support.h"
#include "value/bound_value.h"

namespace glimmora::blueprint {

// What the four dynamic references share: the output answers the target, whatever index is asked.
class ReferenceNode : public BlueDynamicNode {
 public:
  value::Value GetOutputByIndex(std::int64_t /*index*/) const override { return Target(); }
  // The stored reference (the component, or the scene node).
  virtual value::Value GetRef() const = 0;
  // The object the output yields.
  virtual value::Value Target() const { return GetRef(); }
  // A new node of the same class path, built with the same construction arguments and created as
  // in the editor.
  BlueNodePtr _OnDuplicate() override;
  // The construction arguments a copy is built with.
  virtual value::Values GetNewArgs() const = 0;

 protected:
  // Output 1's own description: its type (kept when absent), name and hint.
  void SetOutput(const value::Value& rtti, const std::string& name, const std::string& tips);
  bool Fail(const std::string& message);
};

// What the references to a part of a component share: the component (`comp`), the text it is shown
// by (`compName`) and an output shown as an instance of it.
class ComponentContentRef : public ReferenceNode {
 public:
  value::Value GetRef() const override { return comp; }

  value::Value comp, compName;

 protected:
  // Output 1 named `shown`, hinted as an instance reference of it (its type kept).
  void ShowInstance(const std::string& shown);
};

class BlueCompRef : public references::FieldsBoundByName<BlueCompRef, ReferenceNode> {
 public:
  static const references::BoundFields<BlueCompRef> kBoundFields;

  void _OnConstruct(const value::Values& args) override { value::Unpack(args, comp); }
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserialize() override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override;
  value::Value GetRef() const override { return comp; }
  value::Values GetNewArgs() const override { return {comp}; }

  value::Value comp, rttiName, compName;
  value::Value rtti;  // not stored: found again by rttiName

 private:
  std::string DisplayName() const;
};

class BlueNodeRef : public references::FieldsBoundByName<BlueNodeRef, ReferenceNode> {
 public:
  static const references::BoundFields<BlueNodeRef> kBoundFields;

  void _OnConstruct(const value::Values& args) override { value::Unpack(args, refNode); }
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override;
  value::Value GetRef() const override { return refNode; }
  value::Values GetNewArgs() const override { return {refNode}; }

  value::Value refNode, nodeName;
};

// One script instance (`ins`, its key in the component's Instances) of a script component.
class BlueScriptCompInsRef : public references::FieldsBoundByName<BlueScriptCompInsRef, ComponentContentRef> {
 public:
  static const references::BoundFields<BlueScriptCompInsRef> kBoundFields;

  // (script component, instance key).
  void _OnConstruct(const value::Values& args) override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override;
  value::Value Target() const override;
  value::Values GetNewArgs() const override { return {comp, ins}; }

  value::Value ins;

 private:
  std::string DisplayName() const;
};

// One post effect of a camera component, found by its position (`postEffectIdx`, from 1).
class BlueCameraPostEffectRef
    : public references::FieldsBoundByName<BlueCameraPostEffectRef, ComponentContentRef> {
 public:
  static const references::BoundFields<BlueCameraPostEffectRef> kBoundFields;

  // (camera component, post-effect position, display text).
  void _OnConstruct(const value::Values& args) override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override;
  value::Value Target() const override { return postEffect; }
  value::Values GetNewArgs() const override { return {comp, postEffectIdx, compName}; }

  value::Value postEffectIdx;
  value::Value postEffect;  // not stored: found again by position

 private:
  void FindByPosition();
  // Whether the camera still lists the post effect.
  bool IsListed() const;
  // Rebuilds the display text from the camera's post effects and follows the effect's position.
  void RefreshDisplay();
};

// The blueprint held by a blueprint component (`refComp`).
class BlueprintRef : public references::FieldsBoundByName<BlueprintRef, BlueDynamicNoDesNode> {
 public:
  static const references::BoundFields<BlueprintRef> kBoundFields;

  void _OnBeginCreateEd(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override { Compile(); }
  bool IsAllowDuplicate() override { return false; }
  BlueNodePtr _OnDuplicate() override { return nullptr; }
  value::Value GetOutputByIndex(std::int64_t /*index*/) const override { return refBlue; }
  value::Value GetRef() const { return refBlue; }
  // Sets the output up again when both the component and its blueprint are there.
  void SyncEd();

  value::Value refComp;
  value::Value refBlue;  // not stored: the component's instance

 private:
  void SetupOutput();
};

// The file name a post effect is shown by: its script path after the last ':' or '/', without the
// final extension.
std::string PostEffectFileName(std::string_view scriptPath);
// Every "//" of an instance key made "/", pairs taken from the left.
std::string SingleSeparators(std::string_view key);

void RegisterReferenceNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
