/*
 * Keeps a node's data pins in two matching forms, the pin infos in `own_` and the script records
 * in `inputs` and `outputs`, and runs the node's body. Adding a pin registers the info first and
 * then builds its record from that info, so both carry the same argId. Removing a pin renumbers
 * the infos first, and the map this yields renumbers the records. At run time, Update gathers the
 * inputs, calls the body and hands the answer to _TakeOutputs, which replaces the earlier outputs.
 */
#include "blueprint/members/function_node.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/debug_yield.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// An unset flag goes on as an absent value, so it stays distinct from an explicit false.
value::Value OptionalFlag(const std::optional<bool>& flag) {
  return flag ? value::Bool(*flag) : value::Value();
}

value::Value OptionalText(const std::optional<std::string>& text) {
  return text ? value::Value(*text) : value::Value();
}

// Keeps exec pin types away from `own_`, which holds data pins only.
bool IsData(std::int64_t pinType) {
  return pinType == blueprint_defined::PIN_DATA_INPUT || pinType == blueprint_defined::PIN_DATA_OUTPUT;
}

}  // namespace

const PinInfoMap& BlueFunctionNode::PinInfos(std::int64_t pinType) const {
  return IsData(pinType) ? own_.Of(pinType) : BlueNode::PinInfos(pinType);
}

// Without an exec index, _SkipUpdateAsInput can end the update early: the body does not run and
// the outputs are left as they were.
BlueNode::Branch BlueFunctionNode::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx && _SkipUpdateAsInput()) return std::nullopt;
  const value::Values& args = _GetInput();
  // The debug hook runs once the inputs are gathered but before the body, so a stop here comes
  // before this run's outputs are taken.
  if (IsEditorMode()) BlueDebugYield(OwnRuntime(), *this);
  _TakeOutputs(_OnUpdate(args));
  return 1;
}

// The old outputs are cleared before the list is tested, so an answer without a list leaves the
// node with no outputs rather than with those of the last run.
void BlueFunctionNode::_TakeOutputs(const value::Values& answered) {
  value::TablePtr list = answered.empty() ? nullptr : answered.front().asTable();
  outputResults.clear();
  if (!list) return;
  // Holes count: the outputs run to the highest index the list holds, not to its first gap.
  for (const auto& [key, value] : *list) {
    // Keys that are no integer or lie below 1 are passed over. A list holding only entries 1 and 3
    // gives three outputs, the second absent; the order of the visit does not matter, since the
    // vector only grows.
    const std::optional<std::int64_t> index = key.asInteger();
    if (!index || *index < 1 || value.isAbsent()) continue;
    if (outputResults.size() < static_cast<size_t>(*index)) outputResults.resize(static_cast<size_t>(*index));
    outputResults[static_cast<size_t>(*index - 1)] = value;
  }
}

// The pointer returned is the one the map holds, so the renumbering in _DynamicDeregisterInfo also
// shows through a pointer a caller has kept.
PinInfoPtr BlueFunctionNode::Register(std::int64_t pinType, std::int64_t argId, const value::Value& rtti,
                                      std::string name, std::string tips, const value::Value& defaultValue,
                                      std::optional<bool> delAble, std::optional<std::string> groupName) {
  std::shared_ptr<BluePinInfo> info =
      BluePinInfo::Make({value::Int(pinType), value::Int(argId), rtti, value::Value(name), value::Value(tips),
                         defaultValue, OptionalFlag(delAble), OptionalText(groupName)});
  PinInfoPtr alias = info->Alias();
  own_.Of(pinType)[argId] = alias;
  return alias;
}

// Changes the infos only; a caller that needs a new pin record appends it afterwards, as AddInput
// does.
PinInfoPtr BlueFunctionNode::DynamicRegisterInput(std::int64_t argId, const value::Value& rtti,
                                                  std::optional<std::string> name,
                                                  std::optional<std::string> tips,
                                                  const value::Value& defaultValue,
                                                  std::optional<bool> delAble,
                                                  std::optional<std::string> groupName) {
  const std::string id = "[" + std::to_string(argId) + "]";
  return Register(blueprint_defined::PIN_DATA_INPUT, argId, rtti, name.value_or(id), tips.value_or(id),
                  defaultValue, delAble, std::move(groupName));
}

PinInfoPtr BlueFunctionNode::DynamicRegisterOutput(std::int64_t argId, const value::Value& rtti,
                                                   std::optional<std::string> name,
                                                   std::optional<std::string> tips,
                                                   const value::Value& defaultValue,
                                                   std::optional<bool> delAble,
                                                   std::optional<std::string> groupName) {
  const std::string id = std::to_string(argId);
  return Register(blueprint_defined::PIN_DATA_OUTPUT, argId, rtti, name.value_or(id),
                  tips.value_or("out:" + id), defaultValue, delAble, std::move(groupName));
}

// The record goes to the end of its list, so the info must be the last of its direction for record
// k to have argId k.
value::TablePtr BlueFunctionNode::AppendRecord(const PinInfo& info, const value::Value& literal) {
  value::TablePtr pin = value::Table::Make();
  std::shared_ptr<BluePrint> graph = GetGraph();
  // The graph hands out pin uids; a node outside a graph gets -1 as the uid.
  pin->rawset("uid", value::Int(graph ? graph->_NextID() : -1));
  pin->rawset("nodeUid", value::Int(uid));
  pin->rawset("pinType", value::Int(info.pinType));
  pin->rawset("argId", value::Int(info.argId));
  pin->rawset("links", value::Value(value::Table::Make()));
  const bool input = info.pinType == blueprint_defined::PIN_DATA_INPUT;
  if (input) {
    // A new input has no links yet, so it starts out using its literal.
    pin->rawset("useLiteral", value::Bool(true));
    pin->rawset("literal", literal);
  }
  pin->rawset("delAble", value::Bool(false));
  value::TablePtr& list = input ? inputs : outputs;
  // `list` refers to the node's own member, so a table made here becomes its `inputs` or
  // `outputs`.
  if (!list) list = value::Table::Make();
  list->push(value::Value(pin));
  return pin;
}

value::TablePtr BlueFunctionNode::AddInput(const ParamPin& param) {
  // The numbering has no gaps, so the count gives the next id: with three inputs the new one is 4.
  const std::int64_t argId = OwnInfoCount(blueprint_defined::PIN_DATA_INPUT) + 1;
  // A type that gives no answer to the array question counts as a single value. Each array pin
  // gets a table made for it, so two pins do not share one list.
  const value::Value defaultValue = AnswerIsArray(param.rtti).value_or(false)
                                        ? value::Value(value::Table::Make())
                                        : BlueUtility::GenerateLiteral(param.rtti, param.defaultValue);
  PinInfoPtr info = DynamicRegisterInput(argId, param.rtti, param.name, param.tips, defaultValue);
  return AppendRecord(*info, defaultValue);
}

value::TablePtr BlueFunctionNode::AddOutput(const ParamPin& param) {
  const std::int64_t argId = OwnInfoCount(blueprint_defined::PIN_DATA_OUTPUT) + 1;
  PinInfoPtr info = DynamicRegisterOutput(argId, param.rtti, param.name, param.tips);
  return AppendRecord(*info, {});
}

// The info's default is the self marker for every type. The record's literal is the marker itself
// only when the type answers GetClassId; otherwise it is generated from the type and the marker.
value::TablePtr BlueFunctionNode::_AddDefaultInputEd(const value::Value& rtti,
                                                     std::optional<std::string> name,
                                                     std::optional<std::string> tips) {
  const std::int64_t argId = OwnInfoCount(blueprint_defined::PIN_DATA_INPUT) + 1;
  const value::Value marker(OwnRuntime().Get<BlueMarkers>().BlueprintSelf());
  PinInfoPtr info = DynamicRegisterInput(argId, rtti, std::move(name), std::move(tips), marker);
  const bool classType = !core::types::CallIfAnswers(rtti, "GetClassId").isAbsent();
  return AppendRecord(*info, classType ? marker : BlueUtility::GenerateLiteral(rtti, marker));
}

// With infos 1, 2 and 3, removing 2 returns {1: 1, 2: 3}. Removing the only info also returns an
// empty map, so an empty result does not prove that nothing changed.
std::map<std::int64_t, std::int64_t> BlueFunctionNode::_DynamicDeregisterInfo(std::int64_t argId,
                                                                              std::int64_t pinType) {
  std::map<std::int64_t, std::int64_t> newToOld;
  if (!IsData(pinType)) return newToOld;
  PinInfoMap& infos = own_.Of(pinType);
  if (infos.erase(argId) == 0) return newToOld;
  PinInfoMap renumbered;
  std::int64_t next = 1;
  for (auto& [oldId, info] : infos) {
    newToOld[next] = oldId;
    // The id is stored both in the info and as its key, so the two are rewritten together.
    info->argId = next;
    renumbered[next++] = info;
  }
  infos = std::move(renumbered);
  return newToOld;
}

// Tests for the pin before deregistering, because the empty map alone cannot tell a missing pin
// from the removal of the last one.
void BlueFunctionNode::RemovePin(std::int64_t pinType, std::int64_t argId) {
  value::TablePtr& list = pinType == blueprint_defined::PIN_DATA_INPUT ? inputs : outputs;
  if (!own_.Of(pinType).contains(argId)) return;  // no such pin
  const std::map<std::int64_t, std::int64_t> newToOld = _DynamicDeregisterInfo(argId, pinType);
  // The old ids index the untouched list while a new one is filled. The map runs in ascending new
  // ids, so each push lands in order: after removing 2 of 3, old record 3 becomes record 2.
  value::TablePtr rebuilt = value::Table::Make();
  for (const auto& [newId, oldId] : newToOld) {
    value::TablePtr record = list ? list->rawget(oldId).asTable() : nullptr;
    if (!record) continue;
    record->rawset("argId", value::Int(newId));
    rebuilt->push(value::Value(record));
  }
  list = rebuilt;
}

void BlueFunctionNode::RemoveInput(std::int64_t argId) {
  RemovePin(blueprint_defined::PIN_DATA_INPUT, argId);
}

void BlueFunctionNode::RemoveOutput(std::int64_t argId) {
  RemovePin(blueprint_defined::PIN_DATA_OUTPUT, argId);
}

}  // namespace glimmora::blueprint
