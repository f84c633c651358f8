/*
 * Searches the scene for blueprints of a chosen class at compile time and serves the result as a
 * list afterwards. _OnCompile reads the choice, finds the blueprint that owns the graph, lets
 * Collect fill found_ and then retypes the output. Running the node or reading its output only
 * turns found_ into a list, so a blueprint added to the scene later appears after the next
 * compile. The output's type is kept per node in outputs_, apart from the descriptions shared
 * through the class.
 */
#include "blueprint_nodes/utility/blueprints_of_class.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/editor_combo_type.h"
#include "core/object_model.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "value/function.h"

namespace glimmora::blueprint {
namespace {

namespace bd = blueprint_defined;
constexpr std::string_view kComboName = "BlueprintClassComboType";

value::Value InvalidClassId() {
  return core::types::ScriptTypes().BlueprintType->rawget("INVALID_CLASS_ID");
}

// Ids and names are gathered in two parallel lists, entry by entry; without class data both stay
// empty and the type gets no choices.
void FillChoices(runtime::Runtime& rt, const value::ClassPtr& type) {
  value::Values values, names;
  if (value::TablePtr classes = rt.Get<BlueRtti>().GetComboDataOfClass()) {
    for (const auto& [id, name] : *classes) {
      values.push_back(id);
      names.push_back(name);
    }
  }
  core::types::SetComboData(type, values, names);
}

// Depth first, each node before its children; prefab-inner nodes are skipped with their subtrees.
template <class Visit>
void Walk(const tamrixcore::NodePtr& node, const Visit& visit) {
  // The null test also covers a scene without a root node.
  if (!node || node->GetPrefabPath() != node->GetHostPrefabPath()) return;
  visit(*node);
  for (const tamrixcore::NodePtr& child : node->GetChildrens()) Walk(child, visit);
}

}  // namespace

value::ClassPtr BlueprintClassComboType(runtime::Runtime& rt) {
  // The callback holds the runtime by reference, so the runtime must outlive the combo type.
  return EditorComboType(rt, kComboName, [&rt](const value::ClassPtr& type) { FillChoices(rt, type); });
}

BlueNodeClassPtr GetBlueprintsOfClass::Define() {
  BlueNodeClassPtr cls = BlueNodeClass::Define<GetBlueprintsOfClass>();
  // Called as a method: argument 1 is the node itself, and anything that is not a
  // GetBlueprintsOfClass is ignored.
  cls->record()->rawset("SyncEd", value::Value(value::MakeFunction("SyncEd", [](const value::Values& args) {
                          auto self =
                              std::dynamic_pointer_cast<GetBlueprintsOfClass>(InputAt(args, 1).asTable());
                          if (self) self->RetypeOutput();
                          return value::Values{};
                        })));
  return cls;
}

// Until the first retyping the class's descriptions are given. Afterwards the reference points
// into this node's own map, so a later RetypeOutput shows through it.
const PinInfoMap& GetBlueprintsOfClass::PinInfos(std::int64_t pinType) const {
  if (pinType == bd::PIN_DATA_OUTPUT && !outputs_.empty()) return outputs_;
  return BlueNode::PinInfos(pinType);
}

// INVALID_CLASS_ID is turned into an absent value, so callers have one test for "nothing chosen".
// A node without inputs or without a pin 1 ends the same way.
value::Value GetBlueprintsOfClass::ChosenClass() const {
  const value::TablePtr pin = inputs ? inputs->rawget(1).asTable() : nullptr;
  const value::Value id = pin ? pin->rawget("literal") : value::Value();
  return id == InvalidClassId() ? value::Value() : id;
}

void GetBlueprintsOfClass::RetypeOutput() {
  const value::Value id = ChosenClass();
  // With no choice, or a class the registry does not know, the output keeps the type it had.
  if (id.isAbsent()) return;
  const value::Value classType = OwnRuntime().Get<BlueRtti>().GetRttiByClsId(id);
  if (classType.isAbsent()) return;
  if (outputs_.empty()) outputs_ = BlueNode::PinInfos(bd::PIN_DATA_OUTPUT);
  // The map copied above still shares its PinInfo objects with the class. Only a fresh copy may be
  // changed, or the new type would show on other nodes of this class.
  auto own = std::make_shared<PinInfo>(*outputs_.at(1));
  own->rtti = BlueUtility::GetArrayRtti(classType);
  outputs_[1] = own;
}

bool GetBlueprintsOfClass::_OnCompile() {
  compileResult.reset();
  const value::Value id = ChosenClass();
  if (id.isAbsent()) {
    compileResult = "Blueprint is invalid";
    return false;
  }
  found_.clear();
  std::shared_ptr<BluePrint> owner = GetGraph();
  // Inside a function the graph is the function itself, which stands for no scene node, so the
  // search starts from the blueprint it belongs to. A library function is refused before that
  // step.
  if (auto function = std::dynamic_pointer_cast<BlueFunction>(owner)) {
    if (function->IsLibFunction()) {
      compileResult = "library function is NOT support";
      return false;
    }
    owner = function->GetBlueprint();
  }
  Collect(id, owner);
  RetypeOutput();
  return true;
}

void GetBlueprintsOfClass::Collect(const value::Value& classId, const std::shared_ptr<BluePrint>& owner) {
  // The host node: the blueprint's own, or the one it was handed under "Node".
  value::Value node = owner ? owner->rawget(blueprint_defined::THIS) : value::Value();
  if (node.isAbsent() && owner) node = owner->rawget("Node");
  const auto host = node.asHandleOf<tamrixcore::Node>();
  const auto scene = host ? host->GetHostScene() : nullptr;
  // No host or no scene leaves found_ empty, and the compile still succeeds with an empty list.
  if (!scene) return;
  Walk(scene->GetRootNode(), [&](const tamrixcore::Node& node) {
    const tamrixcore::ComponentPtr component = node.GetComponent(tamrixcore::CT_BLUEPRINT);
    if (!component) return;
    const value::Value instance = BlueUtility::GetIns(value::Value(component));
    auto blueprint = std::dynamic_pointer_cast<BluePrint>(instance.asTable());
    // The ids must be equal; inheritance between classes is not looked at here.
    if (blueprint && blueprint->GetClassId() == classId) found_.push_back(blueprint);
  });
}

// k advances only for blueprints still alive, so the list has no gaps: of three found with the
// second destroyed, the others get 1 and 3 closed up to 1 and 2. Each call makes a new table.
value::Value GetBlueprintsOfClass::List() const {
  auto list = value::Table::Make();
  std::int64_t k = 0;
  for (const auto& weak : found_)
    if (auto blueprint = weak.lock()) list->rawset(++k, value::Value(blueprint));
  return value::Value(list);
}

}  // namespace glimmora::blueprint
