// The readers of what a graph holds besides its nodes, of obsolete value types and of pin infos.
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/function_pin_info.h"
#include "blueprint/reading/graph_readers.h"
#include "blueprint/reading/reading_steps.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/bundle/loading/deserialization.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/value/function.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

std::shared_ptr<BluePrint> GraphOf(const core::Values& args) {
  return std::dynamic_pointer_cast<BluePrint>(
      CurrentGraphOf(core::Arg(args, bundle::kReferenceInfo)).asTable());
}

// The stored element type and array flag of a variable or parameter info. Parameter infos store
// them as their own members (baseRttiName, isArray), which are taken when the shared keys are absent.
std::pair<core::Value, bool> StoredType(const core::Table& attributes) {
  core::Value name = attributes.rawget("base_rtti_name");
  core::Value array = attributes.rawget("is_array");
  if (name.isAbsent()) name = attributes.rawget("baseRttiName");
  if (array.isAbsent()) array = attributes.rawget("isArray");
  return {name, array.truthy()};
}

}  // namespace

core::Value onBlueEventDispatcher(const core::Values& args) {
  if (!core::Arg(args, bundle::kAttributes).isTable()) return {};
  core::Value dispatcher = core::Arg(args, bundle::kCls);
  if (dispatcher.isAbsent()) dispatcher = core::Value(BlueEventDispatcher::Make(GraphOf(args)));
  return ReadMembersOf(dispatcher, args);
}

core::Value onBlueVariableInfo(const core::Values& args) {
  const core::Table* attributes = core::Arg(args, bundle::kAttributes).tablePointer();
  if (!attributes) return {};
  core::Value variable = core::Arg(args, bundle::kCls);
  if (variable.isAbsent()) {
    const auto [type, array] = StoredType(*attributes);
    std::shared_ptr<BluePrint> graph = GraphOf(args);
    auto made = BlueVariableInfo::Make({graph ? core::Value(graph) : core::Value(), type, core::Bool(array)});
    if (!made) return {};
    variable = core::Value(made);
  }
  return ReadMembersOf(variable, args);
}

core::Value onBlueFunctionInfo(const core::Values& args) {
  const core::Table* attributes = core::Arg(args, bundle::kAttributes).tablePointer();
  if (!attributes) return {};
  core::Value info = core::Arg(args, bundle::kCls);
  if (info.isAbsent()) {
    const auto [type, array] = StoredType(*attributes);
    info = core::Value(BlueFunctionPinInfo::Make(type, array));
  }
  return ReadMembersOf(info, args);
}

core::Value OnBlueNil(const core::Values& args) {
  const core::Table* attributes = core::Arg(args, bundle::kAttributes).tablePointer();
  const core::Value name = attributes ? attributes->rawget("__typename") : core::Value();
  core::WARNING(core::ToText(name) + " not support as literal or default");
  return {};
}

void FillPinInfo(const core::Value& pinInfo, const core::Value& attributes, const core::Value&) {
  const core::Table* members = attributes.tablePointer();
  if (!members) return;
  for (const auto& [name, value] : *members)
    if (const std::string* text = name.asString()) core::SetScriptValue(pinInfo, *text, value);
  if (const core::Table* table = pinInfo.tablePointer(); table && table->get("_OnDeserialize").isFunction())
    core::CallMethod(pinInfo, "_OnDeserialize");
}

}  // namespace glimmora::blueprint
