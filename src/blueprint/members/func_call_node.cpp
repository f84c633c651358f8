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
#include "blueprint/members/blue_function.h"
#include "blueprint/members/call_targets.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

BlueRtti& Registry(const BlueNode& node) {
  return node.OwnRuntime().Get<BlueRtti>();
}

// Accepts both forms of an unset id, the number 0 and the text "0"; an id such as "7" passes.
bool AbsentOrZero(const value::Value& id) {
  return id.isAbsent() || id == value::Int(0) || id == value::Value("0");
}

}  // namespace

// Two call nodes of the same class can have different parameters, so data pins come from the
// node's own maps, while the exec pins come from the class.
const PinInfoMap& FuncCallNode::PinInfos(std::int64_t pinType) const {
  if (pinType == blueprint_defined::PIN_DATA_INPUT || pinType == blueprint_defined::PIN_DATA_OUTPUT)
    return own_.Of(pinType);
  return BlueNode::PinInfos(pinType);
}

// One class covers all four kinds, so the type is worked out for each node from ftnType, not read
// from the class. The default branch stands for DISPATCHER, as SelectKind has rejected values
// outside the range.
std::int64_t FuncCallNode::NodeType() const {
  switch (ftnType) {
    case blueprint_defined::FuncType::LOCAL:
      return blueprint_defined::FUNCTION_CALL_NODE;
    case blueprint_defined::FuncType::GLOBAL:
      return blueprint_defined::GLOBAL_CALL_NODE;
    case blueprint_defined::FuncType::EVENT:
      return blueprint_defined::EVENT_CALL_NODE;
    default:
      return blueprint_defined::DISPATCHER_CALL_NODE;
  }
}

// Checks the kind and derives eventName_, the name under which a custom event is raised: an
// eventId of 12 gives EVENT_PREFIX followed by "12". It must run after ftnType and eventId are
// set, so both creation and loading call it. An absent eventId leaves eventName_ untouched.
void FuncCallNode::SelectKind() {
  if (ftnType < blueprint_defined::FuncType::LOCAL || ftnType > blueprint_defined::FuncType::DISPATCHER)
    throw value::Error("_UpdateNodeType not match, ftnType = " + std::to_string(ftnType));
  if (!eventId.isAbsent()) eventName_ = std::string(blueprint_defined::EVENT_PREFIX) + value::ToText(eventId);
}

// ftnType - 1 is the index into the prefixes, so their order must follow the numbers of the kinds:
// 1 with refName "Jump" gives "Call Function Jump". Outside the range the bare name is returned,
// which also keeps the index within the array.
std::string FuncCallNode::GetDisplayName() const {
  static constexpr std::string_view kPrefixes[] = {"Call Function ", "Call Global ", "Call Event ",
                                                   "Call Dispatcher "};
  if (ftnType < blueprint_defined::FuncType::LOCAL || ftnType > blueprint_defined::FuncType::DISPATCHER)
    return refName;
  return std::string(kPrefixes[static_cast<size_t>(ftnType - 1)]) + refName;
}

// Only stores the ids and selects the kind; pins are added later by _OnCreateWithEditor. An absent
// type becomes 0 and is left to the range check in SelectKind.
void FuncCallNode::_OnBeginCreateEd(const value::Values& args) {
  std::optional<std::int64_t> type;  // (ftnType, clsId, ftnUid, libUid, eventId, dispId)
  value::Unpack(args, type, _clsId, ftnUid, libUid, eventId, dispId);
  ftnType = type.value_or(0);
  SelectKind();
  core::LOG("FuncCallNode:new _clsId " + value::ToText(_clsId) + ", ftnUid " + value::ToText(ftnUid) +
            ", libUid " + value::ToText(libUid));
}

// Checks the ids of the event and dispatcher kinds only; the creation of the function kinds checks
// its own. An empty eventName_ shows a missing eventId, because SelectKind fills it only when
// there is one.
std::optional<std::string> FuncCallNode::CreationFailure() const {
  if (ftnType == blueprint_defined::FuncType::EVENT) {
    if (AbsentOrZero(_clsId)) return "Class id is invalid [Event]";
    if (eventName_.empty()) return "Event id is invalid";
  } else if (ftnType == blueprint_defined::FuncType::DISPATCHER) {
    if (AbsentOrZero(_clsId)) return "Class id is invalid [Dispatcher]";
    if (dispId.isAbsent()) return "Dispatcher id is invalid";
  }
  return std::nullopt;
}

// The two function kinds have their own paths. For events and dispatchers the declaration is found
// first, then the target and the parameters become inputs, and the node registers for changes
// last.
void FuncCallNode::_OnCreateWithEditor(const value::Values& /*args*/) {
  if (ftnType == blueprint_defined::FuncType::LOCAL) return _OnCreateWithEditorForLocal();
  if (ftnType == blueprint_defined::FuncType::GLOBAL) return _OnCreateWithEditorForGlobal();
  failReason_ = CreationFailure();
  // The lookup is skipped when an id is already known to be bad, so that its reason is not
  // overwritten. Otherwise FindDeclaration sets failReason_ whenever it returns null, and the log
  // below has a text either way.
  std::shared_ptr<MemberDeclaration> declaration = failReason_ ? nullptr : FindDeclaration(true);
  if (!declaration) {
    core::ERROR(failReason_.value_or(""));
    return;
  }
  // Has to be the first input, since running the node takes input 1 as the target and the rest as
  // arguments.
  AddTargetInput();
  const value::Table& params = *declaration->GetInputInfo();
  for (std::int64_t i = 1; i <= params.length(); ++i)
    if (std::shared_ptr<ArgInfo> param = ArgAt(params, i)) AddInput(*param);
  declaration->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

// Finds the record of the custom event or dispatcher in its class, or returns null with
// failReason_ set. With takeName the node also adopts the declared name; without it refName is
// left alone, which suits a pure check.
std::shared_ptr<MemberDeclaration> FuncCallNode::FindDeclaration(bool takeName) {
  std::shared_ptr<ClassInfo> cls = Registry(*this).GetClassesByIdEd(value::ToText(_clsId));
  if (!cls) {
    failReason_ = "prefab/blueprint is deleted";
    return nullptr;
  }
  const bool event = ftnType == blueprint_defined::FuncType::EVENT;
  const value::Value record = event ? cls->GetCustomEvent(eventId.asInteger().value_or(0))
                                    : cls->GetEventDispatcher(dispId.asInteger().value_or(0));
  auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable());
  if (!declaration) {
    failReason_ = std::string(event ? "custom event " : "dispatcher ") + refName + " is deleted in class " +
                  cls->GetClassName();
    return nullptr;
  }
  // The name is read through the concrete type of each kind. The reference stays valid because
  // declaration keeps the object alive until the function returns.
  const std::string& name = event ? std::static_pointer_cast<EventInfo>(declaration)->GetName()
                                  : std::static_pointer_cast<DispatcherInfo>(declaration)->GetName();
  if (takeName && name != refName) {
    // "n/a" marks a node that has no real name yet, so taking its first name is not reported as a
    // change.
    if (refName != "n/a")
      AppendModifyMessage(std::string(event ? "custom event" : "dispatcher") + " name change " + refName +
                          " -> " + name + " ");
    refName = name;
  }
  return declaration;
}

// Adds the blueprint the call acts on, typed by the class id and defaulting to the self marker, so
// an unlinked target means the node's own blueprint. It takes the next free index, so it must be
// called while inputsInfo is still empty to become input 1.
void FuncCallNode::AddTargetInput() {
  const value::Value type = Registry(*this).GetRttiByClsId(_clsId);
  const value::Value marker(OwnRuntime().Get<BlueMarkers>().BlueprintSelf());
  auto info =
      BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_INPUT), value::Int(inputsInfo->length() + 1),
                         type, value::Value("class"), value::Value("BlueprintClass"), marker});
  AppendInput(info)->rawset("literal", BlueUtility::GenerateLiteral(type, marker));
}

// An array parameter starts with a new empty table and its declared default is not used; other
// types get a literal made from their default. If the type query has no answer, the type counts as
// no array.
void FuncCallNode::AddInput(const ArgInfo& param) {
  const value::Value literal = AnswerIsArray(param.GetRtti()).value_or(false)
                                   ? value::Value(value::Table::Make())
                                   : BlueUtility::GenerateLiteral(param.GetRtti(), param.GetDefault());
  auto info = BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_INPUT),
                                 value::Int(inputsInfo->length() + 1), param.GetRtti(),
                                 value::Value(param.GetName()), value::Value(param.GetTips()), literal});
  value::TablePtr pin = AppendInput(info);
  pin->rawset("literal", literal);
  // The id links this pin to its parameter independently of the parameter's name and position.
  pin->rawset("argUid", value::Int(param.argUid));
}

// Keeps three lists in step: the stored infos, the own_ map and the pin records. All use the same
// position, so with one input present the next is entry 2 in each. Input pins should therefore be
// added through here and not by pushing to a single list.
value::TablePtr FuncCallNode::AppendInput(const std::shared_ptr<BluePinInfo>& info) {
  inputsInfo->push(value::Value(info));
  own_.Of(blueprint_defined::PIN_DATA_INPUT)[inputsInfo->length()] = info->Alias();
  value::TablePtr pin = MakePinRecord(info->info());
  pin->rawset("delAble", value::Bool(false));
  inputs->push(value::Value(pin));
  // The graph may be missing, in which case the pin belongs to the node alone.
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->AddBlueNodePinToAll(pin);
  return pin;
}

// The maps in own_ are derived from the stored info lists, so they are cleared and filled from
// those. An entry that is no BluePinInfo is skipped but keeps its place: with three entries and a
// foreign second one, the keys are 1 and 3.
void FuncCallNode::RebuildOwnInfos() {
  own_.Clear();
  for (auto [list, pinType] : {std::pair{inputsInfo, blueprint_defined::PIN_DATA_INPUT},
                               std::pair{outputsInfo, blueprint_defined::PIN_DATA_OUTPUT}})
    for (std::int64_t i = 1; i <= list->length(); ++i)
      if (auto info = std::dynamic_pointer_cast<BluePinInfo>(list->rawget(i).asTable()))
        own_.Of(pinType)[i] = info->Alias();
}

// Restores what is derived from the stored members: eventName_ and the pin maps. SelectKind goes
// first, so a node with an invalid kind throws before its maps are touched.
void FuncCallNode::_OnDeserialize() {
  SelectKind();
  RebuildOwnInfos();
}

// A library call needs its function in order to run, so it is resolved in every mode. The other
// kinds are looked up on the target when they run, and only the editor needs them registered with
// their declarations.
void FuncCallNode::_OnDeserializePost() {
  if (ftnType == blueprint_defined::FuncType::GLOBAL) return ResolveGlobal();
  if (IsEditorMode()) _AddToRefactorEd();
}

// Registers a loaded node with its declaration again. A callee that is gone is passed over without
// a message or fail reason; FindCallee is what reports it.
void FuncCallNode::_AddToRefactorEd() {
  const auto self = std::static_pointer_cast<FuncCallNode>(shared_from_this());
  if (ftnType == blueprint_defined::FuncType::LOCAL) {
    if (std::shared_ptr<FuncInfo> function = FunctionDeclaration()) function->AddRefactor(self);
    return;
  }
  if (ftnType == blueprint_defined::FuncType::GLOBAL) return;  // registered with its function when read
  std::shared_ptr<ClassInfo> cls = Registry(*this).GetClassesByIdEd(value::ToText(_clsId));
  const bool event = ftnType == blueprint_defined::FuncType::EVENT;
  // A missing class gives an absent record, which the cast below turns into null, so one test
  // covers a missing class and a missing member.
  const value::Value record = !cls    ? value::Value()
                              : event ? cls->GetCustomEvent(eventId.asInteger().value_or(0))
                                      : cls->GetEventDispatcher(dispId.asInteger().value_or(0));
  if (auto declaration = std::dynamic_pointer_cast<MemberDeclaration>(record.asTable()))
    declaration->AddRefactor(self);
}

// Only the target input of a call that has one may take a list, which calls the member on each
// blueprint. Parameters keep their declared type.
bool FuncCallNode::IsInputArrayCompatible(const PinInfo& info) const {
  return IsMemberKind() && info.pinType == blueprint_defined::PIN_DATA_INPUT && info.argId == 1;
}

// The function kinds write straight into the caller's vector, which can then be reused from call
// to call. Events and dispatchers have no results, so the empty list from _OnUpdate replaces
// whatever it held.
void FuncCallNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  if (ftnType == blueprint_defined::FuncType::LOCAL || ftnType == blueprint_defined::FuncType::GLOBAL)
    CallFunctions(args, outputs);
  else
    outputs = _OnUpdate(args);
  // The target (often this node's own blueprint) is not kept between calls: a blueprint holding
  // the node that holds the blueprint would never be let go.
  if (IsMemberKind() && &args == &inputArgs && !inputArgs.empty()) inputArgs.front() = value::Value();
}

// Runs each of the four kinds. The function kinds return their results, while an event is raised
// by name and a dispatcher is found by uid on each target, and both return nothing.
value::Values FuncCallNode::_OnUpdate(const value::Values& args) {
  if (ftnType != blueprint_defined::FuncType::EVENT && ftnType != blueprint_defined::FuncType::DISPATCHER) {
    value::Values outputs;
    CallFunctions(args, outputs);
    return outputs;
  }
  // Everything after the target: (target, 3, "a") becomes (3, "a"), and without further inputs the
  // list is empty.
  const value::Values arguments(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
  if (ftnType == blueprint_defined::FuncType::EVENT) {
    // Built once before the loop, so all targets are handed the same table of arguments.
    const value::Value list(value::Table::List(arguments));
    ForEachTargetBlueprint(InputAt(args, 1),
                           [&](BluePrint& target) { RaiseCustomEvent(target, eventName_, list); });
    return {};
  }
  const std::int64_t uid = dispId.asInteger().value_or(0);
  ForEachTargetBlueprint(InputAt(args, 1), [&](BluePrint& target) {
    // A target that lacks the dispatcher is skipped, and the others still get the call.
    if (BlueEventDispatcherPtr dispatcher = target.GetEventDispatcherByUid(uid))
      dispatcher->Dispatch(arguments);
  });
  return {};
}

// Answers the stored members by name and passes other names to the base. The ids are returned in
// the form they were given, number or text; eventName_ and globalFunc_ are derived and not offered
// here.
bool FuncCallNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_clsId" || name == "ftnUid" || name == "libUid" || name == "eventId" || name == "dispId")
    out = name == "_clsId"    ? _clsId
          : name == "ftnUid"  ? ftnUid
          : name == "libUid"  ? libUid
          : name == "eventId" ? eventId
                              : dispId;
  else if (name == "ftnType")
    out = value::Int(ftnType);
  else if (name == "refName")
    out = value::Value(refName);
  else if (name == blueprint_defined::INPUTS_INFO || name == blueprint_defined::OUTPUTS_INFO)
    out = value::Value(name == blueprint_defined::INPUTS_INFO ? inputsInfo : outputsInfo);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

// Ids are stored unconverted and are read as text or integer where they are used. Unfit values get
// a fallback: ftnType becomes 0, refName "n/a", and an info list a new empty table, so later code
// can take its length without a null check. Setting eventId does not renew eventName_; after a
// load _OnDeserialize does that through SelectKind.
bool FuncCallNode::SetBound(std::string_view name, const value::Value& value) {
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
  else if (name == blueprint_defined::INPUTS_INFO || name == blueprint_defined::OUTPUTS_INFO)
    (name == blueprint_defined::INPUTS_INFO ? inputsInfo : outputsInfo) =
        value.asTable() ? value.asTable() : value::Table::Make();
  else
    return BlueNode::SetBound(name, value);
  return true;
}

// Registers one class for the four kinds; the type set here is the class's own, while NodeType
// answers for a single node. The info lists are among the stored members because RebuildOwnInfos
// needs them to restore the data pins, and each name listed must be known to GetBound and
// SetBound.
void RegisterFuncCallNode(BlueNodeClasses& classes) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<FuncCallNode>();
  cls->nodeName = "Call Function";
  cls->nodeType = blueprint_defined::FUNCTION_CALL_NODE;
  cls->RegisterExecInput(1, "exec", "Execute");
  cls->RegisterExecOutput(1, "exec", "Execute");
  DeclareStoredMembers(cls->record(),
                       {"_clsId", "ftnUid", "libUid", "ftnType", "eventId", "dispId", "refName",
                        blueprint_defined::INPUTS_INFO, blueprint_defined::OUTPUTS_INFO});
  classes.Register(kFuncCallNodePath, cls);
}

}  // namespace glimmora::blueprint
