/*
 * Lets a node answer pin lookups from infos of its own: PinInfos reads the class's pins until
 * hasOwn_ is set and only the node's afterwards. In BlueDynamicNode, creation and the
 * DynamicRegister calls pass through Register to FileInfo, which writes the lookup table and the
 * stored map together. GetBound and SetBound expose the stored maps by name, and _OnDeserialize
 * rebuilds the lookup table from them, so they must be filled before it runs. BlueDynamicNoDesNode
 * keeps plain copies with no stored side, and RetypedInputs covers the case where a single data
 * input differs from the class.
 */
#include "blueprint/graph/dynamic_node.h"

#include "blueprint/core/registered_class.h"
#include "blueprint_defined/bluedefined.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

constexpr std::int64_t kKinds[] = {blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT,
                                   blueprint_defined::PIN_EXEC_INPUT, blueprint_defined::PIN_EXEC_OUTPUT};

// Relies on the four kinds being consecutive numbers from PIN_DATA_INPUT to PIN_EXEC_OUTPUT; a gap
// would index past the four maps. Any other value falls to slot 0, the data inputs, just as the
// default case of StoredInfos does.
size_t SlotOf(std::int64_t pinType) {
  return pinType >= blueprint_defined::PIN_DATA_INPUT && pinType <= blueprint_defined::PIN_EXEC_OUTPUT
             ? static_cast<size_t>(pinType - blueprint_defined::PIN_DATA_INPUT)
             : 0;
}

value::Value OptionalText(const std::optional<std::string>& text) {
  return text ? value::Value(*text) : value::Value();
}

// A flag that wasn't given stays absent instead of turning into false.
value::Value OptionalFlag(const std::optional<bool>& flag) {
  return flag ? value::Bool(*flag) : value::Value();
}

// Keeps the stored maps non-null whatever is assigned, since StoredInfos is dereferenced without a
// check.
value::TablePtr TableOr(const value::Value& value) {
  value::TablePtr table = value.asTable();
  return table ? table : value::Table::Make();
}

}  // namespace

const PinInfoMap& OwnPinInfos::Of(std::int64_t pinType) const {
  return maps_[SlotOf(pinType)];
}

PinInfoMap& OwnPinInfos::Of(std::int64_t pinType) {
  return maps_[SlotOf(pinType)];
}

void RetypedInputs::Retype(const BlueNodeClass& cls, std::int64_t argId, const value::ClassPtr& type) {
  // Starts again from the class's pins, so only the latest retyping holds: retyping input 1 and
  // then input 2 gives input 1 its class type back.
  inputs_ = cls.Pins(blueprint_defined::PIN_DATA_INPUT);
  if (auto found = inputs_.find(argId); found != inputs_.end()) {
    // The map copy still points to the class's infos. Changing one in place would retype the input
    // for every node that reads it, so the info is cloned first.
    auto retyped = std::make_shared<PinInfo>(*found->second);
    retyped->rtti = value::Value(type);
    found->second = std::move(retyped);
  }
  // Set even if the class has no such input; Table then returns an unchanged copy of the class's
  // map.
  retyped_ = true;
}

value::ClassPtr BlueDynamicNode::BaseRecord() {
  return RegisteredOr("BlueDynamicNode", [] {
    value::ClassPtr record =
        core::DefineClass<BlueDynamicNode>(BlueNodeClass::BaseRecord(), "BlueDynamicNode");
    // These four names are the ones GetBound and SetBound handle, so a further stored map has to
    // be added in all three places.
    DeclareStoredMembers(record, {blueprint_defined::INPUTS_INFO, blueprint_defined::OUTPUTS_INFO,
                                  blueprint_defined::EXEC_INPUTS_INFO, blueprint_defined::EXEC_OUTPUTS_INFO});
    return record;
  });
}

const PinInfoMap& BlueDynamicNode::PinInfos(std::int64_t pinType) const {
  // There is no fallback per kind: once hasOwn_ is set, an empty own map means the node has no
  // pins of that kind.
  return hasOwn_ ? own_.Of(pinType) : BlueNode::PinInfos(pinType);
}

const value::TablePtr& BlueDynamicNode::StoredInfos(std::int64_t pinType) const {
  switch (pinType) {
    case blueprint_defined::PIN_DATA_OUTPUT:
      return outputsInfo;
    case blueprint_defined::PIN_EXEC_INPUT:
      return execInputsInfo;
    case blueprint_defined::PIN_EXEC_OUTPUT:
      return execOutputsInfo;
    default:
      return inputsInfo;
  }
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::OwnInfo(std::int64_t pinType, std::int64_t argId) const {
  return std::dynamic_pointer_cast<BluePinInfo>(StoredInfos(pinType)->rawget(argId).asTable());
}

// The kind comes from the info itself, but the key from the caller. They should agree on argId,
// because a load refiles the info under the argId it carries.
void BlueDynamicNode::FileInfo(const std::shared_ptr<BluePinInfo>& info, std::int64_t argId) {
  // The first filing switches the node away from its class's pins for all four kinds, not just
  // this one.
  hasOwn_ = true;
  const std::int64_t pinType = info->info().pinType;
  own_.Of(pinType)[argId] = info->Alias();
  StoredInfos(pinType)->rawset(argId, value::Value(info));
}

// hasOwn_ stays set, so dropping the last pin leaves the kind empty and doesn't bring the class's
// pins back.
void BlueDynamicNode::DropInfo(std::int64_t pinType, std::int64_t argId) {
  own_.Of(pinType).erase(argId);
  StoredInfos(pinType)->rawset(argId, value::Value());
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::Register(std::int64_t pinType, std::int64_t argId,
                                                       const value::Value& rtti, std::string name,
                                                       std::string tips, const value::Value& defaultValue,
                                                       std::optional<bool> delAble,
                                                       std::optional<std::string> groupName, bool abort) {
  // The values are positional and must keep the order BluePinInfo::Make expects; options not given
  // are passed as absent values.
  std::shared_ptr<BluePinInfo> info =
      BluePinInfo::Make({value::Int(pinType), value::Int(argId), rtti, value::Value(name), value::Value(tips),
                         defaultValue, OptionalFlag(delAble), OptionalText(groupName), value::Bool(abort)});
  FileInfo(info, argId);
  return info;
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterInput(
    std::int64_t argId, const value::Value& rtti, std::optional<std::string> name,
    std::optional<std::string> tips, const value::Value& defaultValue, std::optional<bool> delAble,
    std::optional<std::string> groupName) {
  const std::string n = std::to_string(argId);
  // Only a missing text gets the default; an empty string passed by the caller is kept. For argId
  // 3 both defaults are "[3]".
  return Register(blueprint_defined::PIN_DATA_INPUT, argId, rtti, name.value_or("[" + n + "]"),
                  tips.value_or("[" + n + "]"), defaultValue, delAble, std::move(groupName));
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterOutput(
    std::int64_t argId, const value::Value& rtti, std::optional<std::string> name,
    std::optional<std::string> tips, std::optional<bool> delAble, std::optional<std::string> groupName) {
  const std::string n = std::to_string(argId);
  return Register(blueprint_defined::PIN_DATA_OUTPUT, argId, rtti, name.value_or(n),
                  tips.value_or("out:" + n), {}, delAble, std::move(groupName));
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterExecInput(std::int64_t argId,
                                                                       std::optional<std::string> name,
                                                                       std::optional<std::string> tips,
                                                                       std::optional<bool> delAble) {
  const std::string n = std::to_string(argId);
  return Register(blueprint_defined::PIN_EXEC_INPUT, argId,
                  value::Value(core::types::ScriptTypes().ExecPinType), name.value_or(n),
                  tips.value_or("execIn:" + n), {}, delAble, std::nullopt);
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterExecOutput(std::int64_t argId,
                                                                        std::optional<std::string> name,
                                                                        std::optional<std::string> tips,
                                                                        std::optional<bool> delAble) {
  const std::string n = std::to_string(argId);
  return Register(blueprint_defined::PIN_EXEC_OUTPUT, argId,
                  value::Value(core::types::ScriptTypes().ExecPinType), name.value_or(n),
                  tips.value_or("execOut:" + n), {}, delAble, std::nullopt);
}

void BlueDynamicNode::_OnCreateWithEditor(const value::Values& /*args*/) {
  std::array<PinInfoMap, 4> classPins;
  // The class's pins are read through BlueNode, past this class's override, which would return the
  // node's own pins if it already had some.
  for (std::int64_t kind : kKinds) classPins[SlotOf(kind)] = BlueNode::PinInfos(kind);
  own_.Clear();
  hasOwn_ = true;
  // Emptied in place, so the tables stay the same objects and a repeated creation leaves no
  // earlier pins behind.
  for (std::int64_t kind : kKinds) StoredInfos(kind)->clear();
  for (std::int64_t kind : kKinds)
    for (const auto& [argId, info] : classPins[SlotOf(kind)])
      Register(kind, argId, info->rtti, info->name, info->tips,
               kind == blueprint_defined::PIN_DATA_INPUT ? info->defaultValue : value::Value(), info->delAble,
               info->groupName, info->abort);  // a loop's break input stays a break input
}

void BlueDynamicNode::_OnDeserialize() {
  own_.Clear();
  // Set even when nothing was stored: such a node loads without pins instead of taking its
  // class's.
  hasOwn_ = true;
  for (std::int64_t kind : kKinds) {
    // Refiling goes through a second table because writing new keys into the stored one would
    // disturb the loop over it. An info with argId 3 found under key 1 moves to key 3; entries
    // that aren't pin infos are dropped.
    value::TablePtr stored = StoredInfos(kind), refiled = value::Table::Make();
    for (const auto& [key, value] : *stored)
      if (auto info = std::dynamic_pointer_cast<BluePinInfo>(value.asTable())) {
        own_.Of(kind)[info->info().argId] = info->Alias();
        refiled->rawset(info->info().argId, value);
      }
    stored->clear();
    for (const auto& [key, value] : *refiled) stored->rawset(key, value);
  }
}

bool BlueDynamicNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == blueprint_defined::INPUTS_INFO)
    out = value::Value(inputsInfo);
  else if (name == blueprint_defined::OUTPUTS_INFO)
    out = value::Value(outputsInfo);
  else if (name == blueprint_defined::EXEC_INPUTS_INFO)
    out = value::Value(execInputsInfo);
  else if (name == blueprint_defined::EXEC_OUTPUTS_INFO)
    out = value::Value(execOutputsInfo);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

// Replaces only the stored map. Pin lookups keep using the old infos until _OnDeserialize rebuilds
// them.
bool BlueDynamicNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == blueprint_defined::INPUTS_INFO)
    inputsInfo = TableOr(value);
  else if (name == blueprint_defined::OUTPUTS_INFO)
    outputsInfo = TableOr(value);
  else if (name == blueprint_defined::EXEC_INPUTS_INFO)
    execInputsInfo = TableOr(value);
  else if (name == blueprint_defined::EXEC_OUTPUTS_INFO)
    execOutputsInfo = TableOr(value);
  else
    return BlueNode::SetBound(name, value);
  return true;
}

value::ClassPtr BlueDynamicNoDesNode::BaseRecord() {
  return RegisteredOr("BlueDynamicNoDesNode", [] {
    return core::DefineClass<BlueDynamicNoDesNode>(BlueNodeClass::BaseRecord(), "BlueDynamicNoDesNode");
  });
}

const PinInfoMap& BlueDynamicNoDesNode::PinInfos(std::int64_t pinType) const {
  return hasOwn_ ? own_.Of(pinType) : BlueNode::PinInfos(pinType);
}

void BlueDynamicNoDesNode::_OnBeginCreateEd(const value::Values& /*args*/) {
  _SetupInstanceInfoTable();
}

void BlueDynamicNoDesNode::_SetupInstanceInfoTable() {
  // Built aside because PinInfos may be returning own_ itself, which must not change while it is
  // being walked. A second run therefore copies the node's current infos, including types changed
  // through OwnInfo.
  OwnPinInfos copies;
  for (std::int64_t kind : kKinds)
    for (const auto& [argId, info] : PinInfos(kind)) {
      auto copy = std::make_shared<PinInfo>(*info);  // the abort flag is kept
      // Only data inputs keep a default value, as in BlueDynamicNode's creation.
      if (kind != blueprint_defined::PIN_DATA_INPUT) copy->defaultValue = {};
      copies.Of(kind)[argId] = std::move(copy);
    }
  own_ = std::move(copies);
  hasOwn_ = true;
}

PinInfoPtr BlueDynamicNoDesNode::OwnInfo(std::int64_t pinType, std::int64_t argId) {
  // Gives null instead of the class's info, so a caller that retypes the result can't alter the
  // class. Once copies exist, the returned object is the one PinInfos serves, and a change to it
  // shows in the next lookup.
  if (!hasOwn_) return nullptr;
  auto found = own_.Of(pinType).find(argId);
  return found == own_.Of(pinType).end() ? nullptr : found->second;
}

}  // namespace glimmora::blueprint
