#include "blueprint/members/custom_event_node.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "core/value/error.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

PinInfoPtr OutputInfo(std::int64_t argId, core::Value rtti, std::string name, std::string tips) {
  return MakePinInfo(defined::PIN_DATA_OUTPUT, argId, std::move(rtti), std::move(name), std::move(tips));
}

}  // namespace

void CustomEventNode::BuildPins() {
  own_.Clear();
  own_.Of(defined::PIN_EXEC_OUTPUT)[1] =
      MakePinInfo(defined::PIN_EXEC_OUTPUT, 1, core::Value(Types().ExecPinType), "exec", "Execute");
  BuildSignature();
  own_.Of(defined::PIN_DATA_OUTPUT)[1] = OutputInfo(1, GetSignature(), "delegate", "");
  for (std::int64_t i = 1; i <= _inputInfoArray->length(); ++i)
    if (BlueFunctionPinInfoPtr param = ParamAt(*_inputInfoArray, i)) RegisterParamOutput(i + 1, *param);
  eventName_ = std::string(defined::EVENT_PREFIX) + std::to_string(uid);
}

void CustomEventNode::RegisterParamOutput(std::int64_t argId, const BlueFunctionPinInfo& info) {
  own_.Of(defined::PIN_DATA_OUTPUT)[argId] =
      OutputInfo(argId, info.GetRtti(), info.GetName(), info.GetTips());
}

std::shared_ptr<ParamOwner> CustomEventNode::Self() {
  return std::static_pointer_cast<CustomEventNode>(shared_from_this());
}

void CustomEventNode::_OnBeginCreateEd(const core::Values& args) {
  _inputInfoArray = core::Table::Make();
  nodeName = core::Arg(args, 0).asString() ? *core::Arg(args, 0).asString() : std::string();
  BuildPins();
}

void CustomEventNode::_OnCreateWithEditor(const core::Values& /*args*/) {
  if (std::shared_ptr<BluePrint> graph = GetGraph(); graph && IsEditorMode())
    runtime::Current().Get<BlueRtti>().AppendCustomEventToClassInfoEd(core::Value(graph),
                                                                      core::Value(shared_from_this()));
  MarkCreated();
}

void CustomEventNode::_OnDeserialize() {
  BuildPins();
  OwnParams(Self());
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->AppendCustomEventNode(std::static_pointer_cast<BlueNode>(shared_from_this()));
  MarkCreated();
}

core::Values CustomEventNode::_OnUpdate(const core::Values& args) {
  core::Values outputs(static_cast<size_t>(_inputInfoArray->length()) + 1);
  const core::Table* given = InputAt(args, 1).tablePointer();
  for (size_t i = 1; given && i < outputs.size(); ++i)
    outputs[i] = given->rawget(static_cast<std::int64_t>(i));
  return outputs;
}

core::Value CustomEventNode::GetOutputByIndex(std::int64_t index) const {
  if (index == 1) return core::Value(std::const_pointer_cast<core::Table>(shared_from_this()));
  return BlueNode::GetOutputByIndex(index);
}

std::int64_t CustomEventNode::AddArgumentEd() {
  std::shared_ptr<BluePrint> graph = GetGraph();
  if (!graph) throw core::Error("CustomEventNode AddArgumentEd without a blueprint");
  const std::int64_t position = _inputInfoArray->length() + 1;
  core::TablePtr pin = core::Table::Make();
  pin->rawset("uid", core::Int(graph->_NextID()));
  pin->rawset("nodeUid", core::Int(uid));
  pin->rawset("pinType", core::Int(defined::PIN_DATA_OUTPUT));
  pin->rawset("argId", core::Int(position + 1));
  pin->rawset("links", core::Value(core::Table::Make()));
  pin->rawset("delAble", core::Bool(false));
  BlueFunctionPinInfoPtr param = AppendNewParam(graph->_NextID(), Self());
  RegisterParamOutput(position + 1, *param);
  outputs->push(core::Value(pin));
  graph->AddBlueNodePinToAll(pin);
  Listeners().Tell([&](ParamListener& l) { l.EditorPinAdd(true, param); });
  return pin->rawget("uid").asInteger().value_or(0);
}

void CustomEventNode::RemoveArgumentEd(std::int64_t position) {
  const std::int64_t argId = position + 1;
  core::WARNING("RemoveArgumentEd " + std::to_string(argId));
  core::TablePtr pin = outputs->rawget(argId).asTable();
  if (position < 1 || position > _inputInfoArray->length() || !pin)
    throw core::Error("CustomEventNode RemoveArgumentEd no parameter " + std::to_string(position));
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0));
  RemoveListEntry(*outputs, argId);
  for (std::int64_t i = 1; i <= outputs->length(); ++i)
    if (core::TablePtr each = outputs->rawget(i).asTable()) each->rawset("argId", core::Int(i));
  RemoveListEntry(*_inputInfoArray, position);
  PinInfoMap& infos = own_.Of(defined::PIN_DATA_OUTPUT);
  PinInfoMap renumbered;
  for (auto& [id, info] : infos) {
    if (id == argId) continue;
    info->argId = id < argId ? id : id - 1;
    renumbered[info->argId] = info;
  }
  infos = std::move(renumbered);
  Listeners().Tell([&](ParamListener& l) { l.EditorPinDelete(true, position); });
}

void CustomEventNode::ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const core::Value& value,
                                 bool /*input*/) {
  const std::int64_t position = PositionOrRaise(info, "CustomEventNode ChangeInfo no arrayIndex");
  auto found = own_.Of(defined::PIN_DATA_OUTPUT).find(position + 1);
  if (found != own_.Of(defined::PIN_DATA_OUTPUT).end()) {
    if (property == defined::FuncInfoProp::Name) found->second->name = info.GetName();
    if (property == defined::FuncInfoProp::BaseType) found->second->rtti = info.GetRtti();
  }
  Listeners().Tell([&](ParamListener& l) { l.InfoChange(position, property, value, true); });
}

void CustomEventNode::_OnDeleteEd() {
  Listeners().Tell([](ParamListener& l) { l.ToBeDeletedEd(); });
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->_DeleteCustomEventNodeEd(uid);
}

bool CustomEventNode::GetBound(std::string_view name, core::Value& out) const {
  if (name == "nodeName")
    out = core::Value(nodeName);
  else if (name == "_inputInfoArray")
    out = core::Value(_inputInfoArray);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

bool CustomEventNode::SetBound(std::string_view name, const core::Value& value) {
  if (name == "nodeName")
    nodeName = value.asString() ? *value.asString() : std::string();
  else if (name == "_inputInfoArray")
    _inputInfoArray = value.asTable() ? value.asTable() : core::Table::Make();
  else
    return BlueNode::SetBound(name, value);
  return true;
}

void RegisterCustomEventNode(BlueNodeClasses& classes) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<CustomEventNode>();
  cls->nodeName = "Custom Event";
  cls->nodeType = defined::CUSTOM_EVENT_NODE;
  DeclareStoredMembers(cls->record(), {"nodeName", "_inputInfoArray"});
  classes.Register(kCustomEventNodePath, cls);
}

}  // namespace glimmora::blueprint
