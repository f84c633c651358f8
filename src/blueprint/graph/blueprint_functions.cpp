// BluePrint: member functions, deleting variables and renaming the class.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

// Creates and deletes member functions, deletes variables together with their nodes, and renames
// the class. The editing operations call MarkModifiedBy first, so a graph being edited is marked
// even when the operation then does nothing or throws. A new function is created, awakened with
// the host node and given its preset nodes, in that order, before blueFunctionList holds it under
// its uid.
std::shared_ptr<BlueFunction> BluePrint::CreateFunction() {
  MarkModifiedBy("CreateFunction");
  const std::int64_t uid = _NextID();
  auto function = BlueFunction::Make(std::static_pointer_cast<BluePrint>(shared_from_this()),
                                     std::string(blueprint_defined::FUNC_PREFIX) + std::to_string(uid), uid);
  function->EditorCreate();
  function->AwakeWith(HostNode());
  function->SetupPresetNode();
  blueFunctionList->rawset(uid, value::Value(function));
  return function;
}

void BluePrint::DeleteFunctionByIndex(std::int64_t kind, std::int64_t functionUid,
                                      const value::Value& /*libraryUid*/) {
  MarkModifiedBy("DeleteFunctionByIndex");
  // Only local functions live in blueFunctionList; for another kind nothing is deleted.
  if (kind != blueprint_defined::FuncType::LOCAL) return;
  // An unknown uid throws here, before the list is changed. The function is told while it is still
  // listed.
  GetBlueFtnById(functionUid)->ToBeDeletedEd();
  blueFunctionList->rawset(functionUid, value::Value());
}

// Never returns null: a missing uid, or an entry that is not a BlueFunction, throws.
std::shared_ptr<BlueFunction> BluePrint::GetBlueFtnById(std::int64_t uid) const {
  auto function = std::dynamic_pointer_cast<BlueFunction>(blueFunctionList->rawget(uid).asTable());
  if (!function) throw value::Error("GetBlueFtnById not found " + std::to_string(uid));
  return function;
}

void BluePrint::DeleteVariableByIndex(std::int64_t key) {
  MarkModifiedBy("DeleteVariableByIndex");
  auto variable = std::dynamic_pointer_cast<BlueVariableInfo>(bluePrintVariableList->rawget(key).asTable());
  if (!variable) throw value::Error("assertion failed! delete var but varinfo not found");
  // The returned set and get classes identify the variable's nodes below; either may be null and
  // then matches nothing.
  auto [set, get] = context_->_RemoveVariableNodeClass(*variable);
  // The uids are gathered first because DeleteBlueNode must not change bluePrintNodeList while it
  // is being iterated.
  std::vector<std::int64_t> doomed;
  for (const auto& [uid, value] : *bluePrintNodeList)
    if (auto node = std::dynamic_pointer_cast<BlueNode>(value.asTable()))
      if ((set && &node->cls() == set.get()) || (get && &node->cls() == get.get()))
        doomed.push_back(node->uid);
  for (std::int64_t uid : doomed) {
    core::WARNING("DeleteVariable node id " + std::to_string(uid));
    DeleteBlueNode(uid);
  }
  // Removed last, so the variable is still listed while its nodes are deleted.
  bluePrintVariableList->rawset(key, value::Value());
}

bool BluePrint::SetClassNameEd(const std::string& name) {
  MarkModifiedBy("SetClassNameEd");
  BlueRtti& registry = TypeRegistry();
  std::shared_ptr<ClassInfo> cls = registry.GetClassesByIdEd(value::ToText(_clsId));
  // The registry decides: _clsName changes only when the class is found and accepts the name,
  // which keeps the two in step.
  const bool renamed = cls && cls->SetClassNameEd(name, registry);
  if (renamed)
    _clsName = name;
  else
    core::ERROR("SetClassNameEd fail " + _clsName + "->" + name);
  return renamed;
}

}  // namespace glimmora::blueprint
