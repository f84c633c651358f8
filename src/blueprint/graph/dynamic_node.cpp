#include "blueprint/graph/dynamic_node.h"

#include "blueprint/core/registered_class.h"
#include "blueprint/defined/bluedefined.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace {

constexpr std::int64_t kKinds[] = {defined::PIN_DATA_INPUT, defined::PIN_DATA_OUTPUT, defined::PIN_EXEC_INPUT,
                                   defined::PIN_EXEC_OUTPUT};

size_t SlotOf(std::int64_t pinType) {
  return pinType >= defined::PIN_DATA_INPUT && pinType <= defined::PIN_EXEC_OUTPUT
             ? static_cast<size_t>(pinType - defined::PIN_DATA_INPUT)
             : 0;
}

core::Value OptionalText(const std::optional<std::string>& text) {
  return text ? core::Value(*text) : core::Value();
}

core::Value OptionalFlag(const std::optional<bool>& flag) {
  return flag ? core::Bool(*flag) : core::Value();
}

core::TablePtr TableOr(const core::Value& value) {
  core::TablePtr table = value.asTable();
  return table ? table : core::Table::Make();
}

}  // namespace

const PinInfoMap& OwnPinInfos::Of(std::int64_t pinType) const {
  return maps_[SlotOf(pinType)];
}

PinInfoMap& OwnPinInfos::Of(std::int64_t pinType) {
  return maps_[SlotOf(pinType)];
}

core::ClassPtr BlueDynamicNode::BaseRecord() {
  return RegisteredOr("BlueDynamicNode", [] {
    core::ClassPtr record =
        core::DefineClass<BlueDynamicNode>(BlueNodeClass::BaseRecord(), "BlueDynamicNode");
    DeclareStoredMembers(record, {defined::INPUTS_INFO, defined::OUTPUTS_INFO, defined::EXEC_INPUTS_INFO,
                                  defined::EXEC_OUTPUTS_INFO});
    return record;
  });
}

const PinInfoMap& BlueDynamicNode::PinInfos(std::int64_t pinType) const {
  return hasOwn_ ? own_.Of(pinType) : BlueNode::PinInfos(pinType);
}

const core::TablePtr& BlueDynamicNode::StoredInfos(std::int64_t pinType) const {
  switch (pinType) {
    case defined::PIN_DATA_OUTPUT:
      return outputsInfo;
    case defined::PIN_EXEC_INPUT:
      return execInputsInfo;
    case defined::PIN_EXEC_OUTPUT:
      return execOutputsInfo;
    default:
      return inputsInfo;
  }
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::OwnInfo(std::int64_t pinType, std::int64_t argId) const {
  return std::dynamic_pointer_cast<BluePinInfo>(StoredInfos(pinType)->rawget(argId).asTable());
}

void BlueDynamicNode::FileInfo(const std::shared_ptr<BluePinInfo>& info, std::int64_t argId) {
  hasOwn_ = true;
  const std::int64_t pinType = info->info().pinType;
  own_.Of(pinType)[argId] = info->Alias();
  StoredInfos(pinType)->rawset(argId, core::Value(info));
}

void BlueDynamicNode::DropInfo(std::int64_t pinType, std::int64_t argId) {
  own_.Of(pinType).erase(argId);
  StoredInfos(pinType)->rawset(argId, core::Value());
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::Register(std::int64_t pinType, std::int64_t argId,
                                                       const core::Value& rtti, std::string name,
                                                       std::string tips, const core::Value& defaultValue,
                                                       std::optional<bool> delAble,
                                                       std::optional<std::string> groupName, bool abort) {
  std::shared_ptr<BluePinInfo> info =
      BluePinInfo::Make({core::Int(pinType), core::Int(argId), rtti, core::Value(name), core::Value(tips),
                         defaultValue, OptionalFlag(delAble), OptionalText(groupName), core::Bool(abort)});
  FileInfo(info, argId);
  return info;
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterInput(
    std::int64_t argId, const core::Value& rtti, std::optional<std::string> name,
    std::optional<std::string> tips, const core::Value& defaultValue, std::optional<bool> delAble,
    std::optional<std::string> groupName) {
  const std::string n = std::to_string(argId);
  return Register(defined::PIN_DATA_INPUT, argId, rtti, name.value_or("[" + n + "]"),
                  tips.value_or("[" + n + "]"), defaultValue, delAble, std::move(groupName));
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterOutput(
    std::int64_t argId, const core::Value& rtti, std::optional<std::string> name,
    std::optional<std::string> tips, std::optional<bool> delAble, std::optional<std::string> groupName) {
  const std::string n = std::to_string(argId);
  return Register(defined::PIN_DATA_OUTPUT, argId, rtti, name.value_or(n), tips.value_or("out:" + n), {},
                  delAble, std::move(groupName));
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterExecInput(std::int64_t argId,
                                                                       std::optional<std::string> name,
                                                                       std::optional<std::string> tips,
                                                                       std::optional<bool> delAble) {
  const std::string n = std::to_string(argId);
  return Register(defined::PIN_EXEC_INPUT, argId, core::Value(core::types::ScriptTypes().ExecPinType),
                  name.value_or(n), tips.value_or("execIn:" + n), {}, delAble, std::nullopt);
}

std::shared_ptr<BluePinInfo> BlueDynamicNode::DynamicRegisterExecOutput(std::int64_t argId,
                                                                        std::optional<std::string> name,
                                                                        std::optional<std::string> tips,
                                                                        std::optional<bool> delAble) {
  const std::string n = std::to_string(argId);
  return Register(defined::PIN_EXEC_OUTPUT, argId, core::Value(core::types::ScriptTypes().ExecPinType),
                  name.value_or(n), tips.value_or("execOut:" + n), {}, delAble, std::nullopt);
}

void BlueDynamicNode::_OnCreateWithEditor(const core::Values& /*args*/) {
  std::array<PinInfoMap, 4> classPins;
  for (std::int64_t kind : kKinds) classPins[SlotOf(kind)] = BlueNode::PinInfos(kind);
  own_.Clear();
  hasOwn_ = true;
  for (std::int64_t kind : kKinds) StoredInfos(kind)->clear();
  for (std::int64_t kind : kKinds)
    for (const auto& [argId, info] : classPins[SlotOf(kind)])
      Register(kind, argId, info->rtti, info->name, info->tips,
               kind == defined::PIN_DATA_INPUT ? info->defaultValue : core::Value(), info->delAble,
               info->groupName, info->abort);  // a loop's break input stays a break input
}

void BlueDynamicNode::_OnDeserialize() {
  own_.Clear();
  hasOwn_ = true;
  for (std::int64_t kind : kKinds) {
    core::TablePtr stored = StoredInfos(kind), refiled = core::Table::Make();
    for (const auto& [key, value] : *stored)
      if (auto info = std::dynamic_pointer_cast<BluePinInfo>(value.asTable())) {
        own_.Of(kind)[info->info().argId] = info->Alias();
        refiled->rawset(info->info().argId, value);
      }
    stored->clear();
    for (const auto& [key, value] : *refiled) stored->rawset(key, value);
  }
}

bool BlueDynamicNode::GetBound(std::string_view name, core::Value& out) const {
  if (name == defined::INPUTS_INFO)
    out = core::Value(inputsInfo);
  else if (name == defined::OUTPUTS_INFO)
    out = core::Value(outputsInfo);
  else if (name == defined::EXEC_INPUTS_INFO)
    out = core::Value(execInputsInfo);
  else if (name == defined::EXEC_OUTPUTS_INFO)
    out = core::Value(execOutputsInfo);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

bool BlueDynamicNode::SetBound(std::string_view name, const core::Value& value) {
  if (name == defined::INPUTS_INFO)
    inputsInfo = TableOr(value);
  else if (name == defined::OUTPUTS_INFO)
    outputsInfo = TableOr(value);
  else if (name == defined::EXEC_INPUTS_INFO)
    execInputsInfo = TableOr(value);
  else if (name == defined::EXEC_OUTPUTS_INFO)
    execOutputsInfo = TableOr(value);
  else
    return BlueNode::SetBound(name, value);
  return true;
}

core::ClassPtr BlueDynamicNoDesNode::BaseRecord() {
  return RegisteredOr("BlueDynamicNoDesNode", [] {
    return core::DefineClass<BlueDynamicNoDesNode>(BlueNodeClass::BaseRecord(), "BlueDynamicNoDesNode");
  });
}

const PinInfoMap& BlueDynamicNoDesNode::PinInfos(std::int64_t pinType) const {
  return hasOwn_ ? own_.Of(pinType) : BlueNode::PinInfos(pinType);
}

void BlueDynamicNoDesNode::_OnBeginCreateEd(const core::Values& /*args*/) {
  _SetupInstanceInfoTable();
}

void BlueDynamicNoDesNode::_SetupInstanceInfoTable() {
  OwnPinInfos copies;
  for (std::int64_t kind : kKinds)
    for (const auto& [argId, info] : PinInfos(kind)) {
      auto copy = std::make_shared<PinInfo>(*info);  // the abort flag is kept
      if (kind != defined::PIN_DATA_INPUT) copy->defaultValue = {};
      copies.Of(kind)[argId] = std::move(copy);
    }
  own_ = std::move(copies);
  hasOwn_ = true;
}

PinInfoPtr BlueDynamicNoDesNode::OwnInfo(std::int64_t pinType, std::int64_t argId) {
  if (!hasOwn_) return nullptr;
  auto found = own_.Of(pinType).find(argId);
  return found == own_.Of(pinType).end() ? nullptr : found->second;
}

}  // namespace glimmora::blueprint
