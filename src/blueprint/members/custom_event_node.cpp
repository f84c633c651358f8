/*
 * Builds the pins of a custom event from its parameter list and keeps both in step while the
 * editor changes them. Creation and loading both go through BuildPins, which derives the pin infos
 * and the entry name from the list and the node's uid. Output 1 is the delegate, so the parameter
 * at position p is output p + 1 throughout. Later edits change the list, the output pins and their
 * infos together and tell the listeners afterwards. When the event is called, _OnUpdate spreads
 * the argument table over the parameter outputs.
 */
#include "blueprint/members/custom_event_node.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blueprint.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

PinInfoPtr OutputInfo(std::int64_t argId, value::Value rtti, std::string name, std::string tips) {
  return MakePinInfo(blueprint_defined::PIN_DATA_OUTPUT, argId, std::move(rtti), std::move(name),
                     std::move(tips));
}

}  // namespace

// Starts from cleared infos, so a repeated build leaves no stale pins. It needs _inputInfoArray to
// be a table and uid to be set already: a node with uid 42 gets EVENT_PREFIX followed by "42" as
// its entry name.
void CustomEventNode::BuildPins() {
  own_.Clear();
  own_.Of(blueprint_defined::PIN_EXEC_OUTPUT)[1] = MakePinInfo(
      blueprint_defined::PIN_EXEC_OUTPUT, 1, value::Value(Types().ExecPinType), "exec", "Execute");
  // Has to precede the next line, where the signature becomes the type of the delegate output.
  BuildSignature();
  own_.Of(blueprint_defined::PIN_DATA_OUTPUT)[1] = OutputInfo(1, GetSignature(), "delegate", "");
  for (std::int64_t i = 1; i <= _inputInfoArray->length(); ++i)
    if (BlueFunctionPinInfoPtr param = ParamAt(*_inputInfoArray, i)) RegisterParamOutput(i + 1, *param);
  eventName_ = std::string(blueprint_defined::EVENT_PREFIX) + std::to_string(uid);
}

void CustomEventNode::RegisterParamOutput(std::int64_t argId, const BlueFunctionPinInfo& info) {
  own_.Of(blueprint_defined::PIN_DATA_OUTPUT)[argId] =
      OutputInfo(argId, info.GetRtti(), info.GetName(), info.GetTips());
}

std::shared_ptr<ParamOwner> CustomEventNode::Self() {
  // shared_from_this is typed by the table base, so it is cast to this class first; from there it
  // converts to the ParamOwner base.
  return std::static_pointer_cast<CustomEventNode>(shared_from_this());
}

void CustomEventNode::_OnBeginCreateEd(const value::Values& args) {
  // Must exist before BuildPins, which reads its length.
  _inputInfoArray = value::Table::Make();
  std::optional<std::string> name;
  value::Unpack(args, name);
  nodeName = name.value_or(std::string());
  BuildPins();
}

void CustomEventNode::_OnCreateWithEditor(const value::Values& /*args*/) {
  // The class info is extended only in the editor and only for a node that already belongs to a
  // blueprint.
  if (std::shared_ptr<BluePrint> graph = GetGraph(); graph && IsEditorMode())
    OwnRuntime().Get<BlueRtti>().AppendCustomEventToClassInfoEd(value::Value(graph),
                                                                value::Value(shared_from_this()));
  MarkCreated();
}

void CustomEventNode::_OnDeserialize() {
  BuildPins();
  OwnParams(Self());
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->AppendCustomEventNode(std::static_pointer_cast<BlueNode>(shared_from_this()));
  MarkCreated();
}

value::Values CustomEventNode::_OnUpdate(const value::Values& args) {
  // One slot more than there are parameters: slot 0 belongs to output 1 and stays empty. With two
  // parameters there are three slots, and argument 1 goes to slot 1, which is output 2. Without an
  // argument table the outputs keep their number but are all empty.
  value::Values outputs(static_cast<size_t>(_inputInfoArray->length()) + 1);
  const value::Table* given = InputAt(args, 1).tablePointer();
  for (size_t i = 1; given && i < outputs.size(); ++i)
    outputs[i] = given->rawget(static_cast<std::int64_t>(i));
  return outputs;
}

value::Value CustomEventNode::GetOutputByIndex(std::int64_t index) const {
  if (index == 1) return value::Value(std::const_pointer_cast<value::Table>(shared_from_this()));
  return BlueNode::GetOutputByIndex(index);
}

std::int64_t CustomEventNode::AddArgumentEd() {
  std::shared_ptr<BluePrint> graph = GetGraph();
  // Raised before anything changes; the graph is needed for the new ids and to take in the pin.
  if (!graph) throw value::Error("CustomEventNode AddArgumentEd without a blueprint");
  // Taken before AppendNewParam adds to the list. With two parameters present, the new one gets
  // position 3 and its pin argId 4.
  const std::int64_t position = _inputInfoArray->length() + 1;
  value::TablePtr pin = value::Table::Make();
  pin->rawset("uid", value::Int(graph->_NextID()));
  pin->rawset("nodeUid", value::Int(uid));
  pin->rawset("pinType", value::Int(blueprint_defined::PIN_DATA_OUTPUT));
  pin->rawset("argId", value::Int(position + 1));
  pin->rawset("links", value::Value(value::Table::Make()));
  pin->rawset("delAble", value::Bool(false));
  // The parameter draws an id of its own, separate from the pin's uid that is returned.
  BlueFunctionPinInfoPtr param = AppendNewParam(graph->_NextID(), Self());
  RegisterParamOutput(position + 1, *param);
  outputs->push(value::Value(pin));
  graph->AddBlueNodePinToAll(pin);
  // Told last, when the list, the pin info and the graph already hold the new parameter.
  Listeners().Tell([&](ParamListener& l) { l.EditorPinAdd(true, param); });
  return pin->rawget("uid").asInteger().value_or(0);
}

void CustomEventNode::RemoveArgumentEd(std::int64_t position) {
  const std::int64_t argId = position + 1;
  core::WARNING("RemoveArgumentEd " + std::to_string(argId));
  value::TablePtr pin = outputs->rawget(argId).asTable();
  // Checked before the first change, so a bad position alters nothing. Position 0 would mean argId
  // 1, the delegate output, which must stay.
  if (position < 1 || position > _inputInfoArray->length() || !pin)
    throw value::Error("CustomEventNode RemoveArgumentEd no parameter " + std::to_string(position));
  // Done while the pin is still in outputs, and by the pin's uid, which the renumbering below does
  // not touch.
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0));
  RemoveListEntry(*outputs, argId);
  // Each pin's argId must equal its place in outputs, so the pins behind the gap move down by one.
  for (std::int64_t i = 1; i <= outputs->length(); ++i)
    if (value::TablePtr each = outputs->rawget(i).asTable()) each->rawset("argId", value::Int(i));
  RemoveListEntry(*_inputInfoArray, position);
  PinInfoMap& infos = own_.Of(blueprint_defined::PIN_DATA_OUTPUT);
  // Built as a new map because the keys themselves change. Removing position 2 of 3 drops argId 3,
  // keeps 1 and 2, and turns 4 into 3.
  PinInfoMap renumbered;
  for (auto& [id, info] : infos) {
    if (id == argId) continue;
    info->argId = id < argId ? id : id - 1;
    renumbered[info->argId] = info;
  }
  infos = std::move(renumbered);
  // The position is the one the parameter had before removal; by now the next parameter, if there
  // is one, has taken it.
  Listeners().Tell([&](ParamListener& l) { l.EditorPinDelete(true, position); });
}

void CustomEventNode::ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                                 bool /*input*/) {
  // Raises when the info is not in this node's list. The info must already carry the new value,
  // since the name and type below are read from it and not from the value argument.
  const std::int64_t position = PositionOrRaise(info, "CustomEventNode ChangeInfo no arrayIndex");
  auto found = own_.Of(blueprint_defined::PIN_DATA_OUTPUT).find(position + 1);
  if (found != own_.Of(blueprint_defined::PIN_DATA_OUTPUT).end()) {
    if (property == blueprint_defined::FuncInfoProp::Name) found->second->name = info.GetName();
    if (property == blueprint_defined::FuncInfoProp::BaseType) found->second->rtti = info.GetRtti();
  }
  Listeners().Tell([&](ParamListener& l) { l.InfoChange(position, property, value, true); });
}

void CustomEventNode::_OnDeleteEd() {
  // Listeners hear of the deletion while the blueprint still has the node; only then is it taken
  // out.
  Listeners().Tell([](ParamListener& l) { l.ToBeDeletedEd(); });
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->_DeleteCustomEventNodeEd(uid);
}

bool CustomEventNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "nodeName")
    out = value::Value(nodeName);
  else if (name == "_inputInfoArray")
    out = value::Value(_inputInfoArray);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

bool CustomEventNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == "nodeName")
    nodeName = value.asString() ? *value.asString() : std::string();
  else if (name == "_inputInfoArray")
    _inputInfoArray = value.asTable() ? value.asTable() : value::Table::Make();
  else
    return BlueNode::SetBound(name, value);
  return true;
}

void RegisterCustomEventNode(BlueNodeClasses& classes) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<CustomEventNode>();
  cls->nodeName = "Custom Event";
  cls->nodeType = blueprint_defined::CUSTOM_EVENT_NODE;
  // Only the name and the parameter list are declared as stored; pin infos and the entry name are
  // rebuilt from them and the uid on loading.
  DeclareStoredMembers(cls->record(), {"nodeName", "_inputInfoArray"});
  classes.Register(kCustomEventNodePath, cls);
}

}  // namespace glimmora::blueprint
