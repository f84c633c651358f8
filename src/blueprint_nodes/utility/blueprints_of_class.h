#pragma once
// GetBlueprintsOfClass ("Get All Blueprint Of Class", and its variant without exec pins): the
// blueprints of one class in the scene, collected when the graph compiles.
//
// Input 1 "class" is a choice of the blueprint classes (BlueprintClassComboType: in the editor
// GetComboDataOfClass); unchosen (INVALID_CLASS_ID, or no value) the compile fails with "Blueprint is
// invalid", and inside a library function with "library function is NOT support". The compile walks
// the scene of the blueprint's host node depth first, skipping the nodes inside prefab instances
// (prefab path other than the host prefab path) with their subtrees, and keeps each blueprint of the
// class found on a node's blueprint component. The list holds them weakly: a destroyed blueprint
// leaves it. Output 1, whichever output is asked, is that list.
//
// Each node has its own output pin description, typed as an array of the chosen class once a class is
// chosen (at compile, after reading, at creation in the editor and at the blueprint's SyncEd), so the
// class's stays untouched.
#include <memory>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

class BluePrint;

// The class choice type of the "class" pin (registered once per runtime).
value::ClassPtr BlueprintClassComboType(runtime::Runtime& rt);

class GetBlueprintsOfClass : public BlueNode {
 public:
  // The class, with the editor's SyncEd among its operations (it retypes the output).
  static BlueNodeClassPtr Define();
  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  bool _OnCompile() override;
  void _OnDeserializePost() override { RetypeOutput(); }
  void _OnCreateWithEditor(const value::Values&) override { RetypeOutput(); }
  value::Values _OnUpdate(const value::Values&) override { return {List()}; }
  value::Value GetOutputByIndex(std::int64_t) const override { return List(); }

  // The live blueprints collected at the last compile, as a list.
  value::Value List() const;
  // The chosen class id (input 1's literal); absent when none.
  value::Value ChosenClass() const;
  // Output 1 becomes this node's own pin description, of the chosen class's array type.
  void RetypeOutput();

 private:
  void Collect(const value::Value& classId, const std::shared_ptr<BluePrint>& owner);

  std::vector<std::weak_ptr<BluePrint>> found_;
  PinInfoMap outputs_;  // this node's own output descriptions, made at the first retyping
};

}  // namespace glimmora::blueprint
