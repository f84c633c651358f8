// The readers of what a graph holds besides its nodes, of obsolete value types and of pin infos.
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/function_pin_info.h"
#include "blueprint/reading/graph_readers.h"
#include "blueprint/reading/reading_steps.h"
#include "blueprint/variable/blue_variable_info.h"
#include "bundle_loading/deserialization.h"
#include "core/bundle/reader_args.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "value/function.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

// Null when the load has no current graph, as inside a function library, and also when the current
// graph is a table of another kind.
std::shared_ptr<BluePrint> GraphOf(const value::Values& args) {
  return std::dynamic_pointer_cast<BluePrint>(
      CurrentGraphOf(core::bundle::ReaderArgs(args).referenceinfo()).asTable());
}

// The stored element type and array flag of a variable or parameter info. Parameter infos store
// them as their own members (baseRttiName, isArray), which are taken when the shared keys are absent.
std::pair<value::Value, bool> StoredType(const bundle::RecordView& record) {
  value::Value name = record.Get("base_rtti_name").value();
  value::Value array = record.Get("is_array").value();
  // The two keys fall back separately, and the test is for absence, not for truth: a stored
  // is_array of false wins over an isArray of true. With neither flag stored, the result is false.
  if (name.isAbsent()) name = record.Get("baseRttiName").value();
  if (array.isAbsent()) array = record.Get("isArray").value();
  return {name, array.truthy()};
}

}  // namespace

value::Value onBlueEventDispatcher(const bundle::RecordView& record, const value::Values& args) {
  if (!record) return {};
  value::Value dispatcher = core::bundle::ReaderArgs(args).cls();
  // An object handed in by the caller is filled as it is; otherwise a dispatcher is made for the
  // current graph, which may be null.
  if (dispatcher.isAbsent()) dispatcher = value::Value(BlueEventDispatcher::Make(GraphOf(args)));
  return ReadMembersOf(dispatcher, record, args);
}

value::Value onBlueVariableInfo(const bundle::RecordView& record, const value::Values& args) {
  if (!record) return {};
  value::Value variable = core::bundle::ReaderArgs(args).cls();
  if (variable.isAbsent()) {
    // Type and array flag are read ahead of the other members because Make needs them to build the
    // variable.
    const auto [type, array] = StoredType(record);
    std::shared_ptr<BluePrint> graph = GraphOf(args);
    auto made =
        BlueVariableInfo::Make({graph ? value::Value(graph) : value::Value(), type, value::Bool(array)});
    // When no variable can be made, the record reads as nothing and its members are not collected.
    if (!made) return {};
    variable = value::Value(made);
  }
  return ReadMembersOf(variable, record, args);
}

value::Value onBlueFunctionInfo(const bundle::RecordView& record, const value::Values& args) {
  if (!record) return {};
  value::Value info = core::bundle::ReaderArgs(args).cls();
  // Unlike a variable, a parameter info is made without the graph, so it reads the same way inside
  // a library. An info handed in by the caller skips StoredType and keeps the type it was made
  // with until its members are assigned.
  if (info.isAbsent()) {
    const auto [type, array] = StoredType(record);
    info = value::Value(BlueFunctionPinInfo::Make(type, array));
  }
  return ReadMembersOf(info, record, args);
}

value::Value OnBlueNil(const bundle::RecordView& record, const value::Values&) {
  // A missing record is logged too, with the text of an absent value as its name.
  const value::Value name = record ? record.TypeName() : value::Value();
  core::WARNING(value::ToText(name) + " not support as literal or default");
  return {};
}

void FillPinInfo(const value::Value& pinInfo, const value::Value& attributes, const value::Value&) {
  const value::Table* members = attributes.tablePointer();
  // Without a member table the pin info stays untouched, and its _OnDeserialize is not called
  // either.
  if (!members) return;
  for (const auto& [name, value] : *members)
    if (const std::string* text = name.asString()) core::SetScriptValue(pinInfo, *text, value);
  // Runs after the loop so that the hook sees the assigned members; a pin info without such a
  // function is left at that.
  if (const value::Table* table = pinInfo.tablePointer(); table && table->get("_OnDeserialize").isFunction())
    core::CallMethod(pinInfo, "_OnDeserialize");
}

}  // namespace glimmora::blueprint
