// FuncCallNode: kinds, creation in the editor, reading and running.
#include "blueprint/members/func_call_node.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/call_targets.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/value/error.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

std::string TextOf(const core::Value& value) {
  return value.isAbsent() ? std::string("nil") : core::ToText(value);
}

bool AbsentOrZero(const core::Value& id) {
  return id.isAbsent() || id == core::Int(0) || id == core::Value("0");
}

}  // namespace

const PinInfoMap& FuncCallNode::PinInfos(std::int64_t pinType) const {
  if (pinType == defined::PIN_DATA_INPUT || pinType == defined::PIN_DATA_OUTPUT) return own_.Of(pinType);
  return BlueNode::PinInfos(pinType);
}

std::int64_t FuncCallNode::NodeType() const {
  switch (ftnType) {
    case defined::FuncType::LOCAL:
      return defined::FUNCTION_CALL_NODE;
    case defined::FuncType::GLOBAL:
      return defined::GLOBAL_CALL_NODE;
    case defined::FuncType::EVENT:
      return defined::EVENT_CALL_NODE;
    default:
      return defined::DISPATCHER_CALL_NODE;
  }
}

void FuncCallNode::SelectKind() {
  if (ftnType < defined::FuncType::LOCAL || ftnType > defined::FuncType::DISPATCHER)
    throw core::Error("_UpdateNodeType not match, ftnType = " + std::to_string(ftnType));
  if (!eventId.isAbsent()) eventName_ = std::string(defined::EVENT_PREFIX) + core::ToText(eventId);
}

std::string FuncCallNode::GetDisplayName() const {
  static constexpr std::string_view kPrefixes[] = {"Call Function ", "Call Global ", "Call Event ",
                                                   "Call Dispatcher "};
  if (ftnType < defined::FuncType::LOCAL || ftnType > defined::FuncType::DISPATCHER) return refName;
  return std::string(kPrefixes[static_cast<size_t>(ftnType - 1)]) + refName;
}

void FuncCallNode::_OnBeginCreateEd(const core::Values& args) {
  ftnType = core::Arg(args, 0).asInteger().value_or(0);
  _clsId = core::Arg(args, 1);
  ftnUid = core::Arg(args, 2);
  libUid = core::Arg(args, 3);
  eventId = core::Arg(args, 4);
  dispId = core::Arg(args, 5);
  SelectKind();
  core::LOG("FuncCallNode:new _clsId " + TextOf(_clsId) + ", ftnUid " + TextOf(ftnUid) + ", libUid " +
            TextOf(libUid));
}

std::optional<std::string> FuncCallNode::CreationFailure() const {
  if (ftnType == defined::FuncType::EVENT) {
    if (AbsentOrZero(_clsId)) return "Class id is invalid [Event]";
    if (eventName_.empty()) return "Event id is invalid";
  } else if (ftnType == defined::FuncType::DISPATCHER) {
    if (AbsentOrZero(_clsId)) return "Class id is invalid [Dispatcher]";
    if (dispId.isAbsent()) return "Dispatcher id is invalid";
  }
  return std::nullopt;
}

void FuncCallNode::_OnCreateWithEditor(const core::Values& /*args*/) {
  if (!IsMemberKind() || ftnType == defined::FuncType::LOCAL) return;
  failReason_ = CreationFailure();
  std::shared_ptr<MemberDeclaration> declaration = failReason_ ? nullptr : FindDeclaration(true);
  if (!declaration) {
    core::ERROR(failReason_.value_or(""));
    return;
  }
  AddTargetInput();
  const core::Table& params = *declaration->GetInputInfo();
  for (std::int64_t i = 1; i <= params.length(); ++i)
    if (std::shared_ptr<ArgInfo> param = ArgAt(params, i)) AddInput(*param);
  declaration->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

std::shared_ptr<MemberDeclaration> FuncCallNode::FindDeclaration(bool takeName) {
  std::shared_ptr<ClassInfo> cls = Registry().GetClassesByIdEd(core::ToText(_clsId));
  if (!cls) {
    failReason_ = "prefab/blueprint is deleted";
    return nullptr;
  }
  const bool event = ftnType == defined::FuncType::EVENT;
  const core::Value record = event ? cls->GetCustomEvent(eventId.asInteger().value_or(0))
                                   : cls->GetEventDispatcher(dispId.asInteger().value_or(0));
  auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable());
  if (!declaration) {
    failReason_ = std::string(event ? "custom event " : "dispatcher ") + refName + " is deleted in class " +
                  cls->GetClassName();
    return nullptr;
  }
  const std::string& name = event ? std::static_pointer_cast<EventInfo>(declaration)->GetName()
                                  : std::static_pointer_cast<DispatcherInfo>(declaration)->GetName();
  if (takeName && name != refName) {
    if (refName != "n/a")
      AppendModifyMessage(std::string(event ? "custom event" : "dispatcher") + " name change " + refName +
                          " -> " + name + " ");
    refName = name;
  }
  return declaration;
}

void FuncCallNode::AddTargetInput() {
  const core::Value type = Registry().GetRttiByClsId(_clsId);
  const core::Value marker(runtime::Current().Get<BlueMarkers>().BlueprintSelf());
  auto info = BluePinInfo::Make({core::Int(defined::PIN_DATA_INPUT), core::Int(inputsInfo->length() + 1),
                                 type, core::Value("class"), core::Value("BlueprintClass"), marker});
  AppendInput(info)->rawset("literal", BlueUtility::GenerateLiteral(type, marker));
}

void FuncCallNode::AddInput(const ArgInfo& param) {
  const core::Value literal = AnswerIsArray(param.GetRtti()).value_or(false)
                                  ? core::Value(core::Table::Make())
                                  : BlueUtility::GenerateLiteral(param.GetRtti(), param.GetDefault());
  auto info = BluePinInfo::Make({core::Int(defined::PIN_DATA_INPUT), core::Int(inputsInfo->length() + 1),
                                 param.GetRtti(), core::Value(param.GetName()), core::Value(param.GetTips()),
                                 literal});
  core::TablePtr pin = AppendInput(info);
  pin->rawset("literal", literal);
  pin->rawset("argUid", core::Int(param.argUid));
}

core::TablePtr FuncCallNode::AppendInput(const std::shared_ptr<BluePinInfo>& info) {
  inputsInfo->push(core::Value(info));
  own_.Of(defined::PIN_DATA_INPUT)[inputsInfo->length()] = info->Alias();
  core::TablePtr pin = MakePinRecord(info->info());
  pin->rawset("delAble", core::Bool(false));
  inputs->push(core::Value(pin));
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->AddBlueNodePinToAll(pin);
  return pin;
}

void FuncCallNode::RebuildOwnInfos() {
  own_.Clear();
  for (auto [list, pinType] :
       {std::pair{inputsInfo, defined::PIN_DATA_INPUT}, std::pair{outputsInfo, defined::PIN_DATA_OUTPUT}})
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (auto info = std::dynamic_pointer_cast<BluePinInfo>(list->rawget(i).asTable()))
        own_.Of(pinType)[i] = info->Alias();
}

void FuncCallNode::_OnDeserialize() {
  SelectKind();
  RebuildOwnInfos();
}

void FuncCallNode::_OnDeserializePost() {
  if (!IsEditorMode() || !IsMemberKind() || ftnType == defined::FuncType::LOCAL) return;
  std::shared_ptr<ClassInfo> cls = Registry().GetClassesByIdEd(core::ToText(_clsId));
  const bool event = ftnType == defined::FuncType::EVENT;
  const core::Value record = !cls    ? core::Value()
                             : event ? cls->GetCustomEvent(eventId.asInteger().value_or(0))
                                     : cls->GetEventDispatcher(dispId.asInteger().value_or(0));
  if (auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable()))
    declaration->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

bool FuncCallNode::IsInputArrayCompatible(const PinInfo& info) const {
  return IsMemberKind() && info.pinType == defined::PIN_DATA_INPUT && info.argId == 1;
}

core::Values FuncCallNode::_OnUpdate(const core::Values& args) {
  if (ftnType != defined::FuncType::EVENT && ftnType != defined::FuncType::DISPATCHER) return {};
  const core::Values arguments(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
  if (ftnType == defined::FuncType::EVENT) {
    const core::Value list(core::Table::List(arguments));
    ForEachTargetBlueprint(InputAt(args, 1),
                           [&](BluePrint& target) { RaiseCustomEvent(target, eventName_, list); });
    return {};
  }
  const std::int64_t uid = dispId.asInteger().value_or(0);
  ForEachTargetBlueprint(InputAt(args, 1), [&](BluePrint& target) {
    if (BlueEventDispatcherPtr dispatcher = target.GetEventDispatcherByUid(uid))
      dispatcher->Dispatch(arguments);
  });
  return {};
}

bool FuncCallNode::GetBound(std::string_view name, core::Value& out) const {
  if (name == "_clsId" || name == "ftnUid" || name == "libUid" || name == "eventId" || name == "dispId")
    out = name == "_clsId"    ? _clsId
          : name == "ftnUid"  ? ftnUid
          : name == "libUid"  ? libUid
          : name == "eventId" ? eventId
                              : dispId;
  else if (name == "ftnType")
    out = core::Int(ftnType);
  else if (name == "refName")
    out = core::Value(refName);
  else if (name == defined::INPUTS_INFO || name == defined::OUTPUTS_INFO)
    out = core::Value(name == defined::INPUTS_INFO ? inputsInfo : outputsInfo);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

bool FuncCallNode::SetBound(std::string_view name, const core::Value& value) {
  if (name == "_clsId" || name == "ftnUid" || name == "libUid" || name == "eventId" || name == "dispId")
    (name == "_clsId"    ? _clsId
     : name == "ftnUid"  ? ftnUid
     : name == "libUid"  ? libUid
     : name == "eventId" ? eventId
                         : dispId) = value;
  else if (name == "ftnType")
    ftnType = value.asInteger().value_or(0);
  else if (name == "refName")
    refName = value.asString() ? *value.asString() : std::string("n/a");
  else if (name == defined::INPUTS_INFO || name == defined::OUTPUTS_INFO)
    (name == defined::INPUTS_INFO ? inputsInfo : outputsInfo) =
        value.asTable() ? value.asTable() : core::Table::Make();
  else
    return BlueNode::SetBound(name, value);
  return true;
}

void RegisterFuncCallNode(BlueNodeClasses& classes) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<FuncCallNode>();
  cls->nodeName = "Call Function";
  cls->nodeType = defined::FUNCTION_CALL_NODE;
  cls->RegisterExecInput(1, "exec", "Execute");
  cls->RegisterExecOutput(1, "exec", "Execute");
  classes.Register(kFuncCallNodePath, cls);
}

}  // namespace glimmora::blueprint
