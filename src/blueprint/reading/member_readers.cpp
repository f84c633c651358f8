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
std::pair<core::Value, bool> StoredType(const bundle::RecordView& record) {
  core::Value name = record.Get("base_rtti_name").value();
  core::Value array = record.Get("is_array").value();
  if (name.isAbsent()) name = record.Get("baseRttiName").value();
  if (array.isAbsent()) array = record.Get("isArray").value();
  return {name, array.truthy()};
}

}  // namespace

core::Value onBlueEventDispatcher(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  core::Value dispatcher = core::Arg(args, bundle::kCls);
  if (dispatcher.isAbsent()) dispatcher = core::Value(BlueEventDispatcher::Make(GraphOf(args)));
  return ReadMembersOf(dispatcher, record, args);
}

core::Value onBlueVariableInfo(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  core::Value variable = core::Arg(args, bundle::kCls);
  if (variable.isAbsent()) {
    const auto [type, array] = StoredType(record);
    std::shared_ptr<BluePrint> graph = GraphOf(args);
    auto made = BlueVariableInfo::Make({graph ? core::Value(graph) : core::Value(), type, core::Bool(array)});
    if (!made) return {};
    variable = core::Value(made);
  }
  return ReadMembersOf(variable, record, args);
}

core::Value onBlueFunctionInfo(const bundle::RecordView& record, const core::Values& args) {
  if (!record) return {};
  core::Value info = core::Arg(args, bundle::kCls);
  if (info.isAbsent()) {
    const auto [type, array] = StoredType(record);
    info = core::Value(BlueFunctionPinInfo::Make(type, array));
  }
  return ReadMembersOf(info, record, args);
}

core::Value OnBlueNil(const bundle::RecordView& record, const core::Values&) {
  const core::Value name = record ? record.TypeName() : core::Value();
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
