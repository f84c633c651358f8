// FuncCallNode in the editor: synchronisation with the callee's declaration, the compile check, the
// change notices, class changes and deletion.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

std::string BoolText(bool flag) {
  return flag ? "true" : "false";
}

std::int64_t ArgUidOf(const value::Table& pin) {
  return pin.rawget("argUid").asInteger().value_or(0);
}

// A pin's parameter matches the declared one: the same parameter uid.
bool Matches(const value::Table& pin, const std::shared_ptr<ArgInfo>& declared) {
  return declared && ArgUidOf(pin) == declared->argUid;
}

}  // namespace

void FuncCallNode::SyncEd() {
  if (!IsEditorMode() || !IsMemberKind() || ftnType == blueprint_defined::FuncType::LOCAL) return;
  std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(true);
  if (!declaration) return;
  failReason_.reset();
  SyncInputs(*declaration->GetInputInfo());
}

void FuncCallNode::SyncInputs(const value::Table& declared) {
  std::vector<std::pair<std::int64_t, std::string>> stale;  // pin position, name
  std::int64_t matched = 0;
  for (std::int64_t argId = 2; argId <= inputs->length(); ++argId) {
    value::TablePtr pin = inputs->rawget(argId).asTable();
    auto info = std::dynamic_pointer_cast<BluePinInfo>(inputsInfo->rawget(argId).asTable());
    std::shared_ptr<ArgInfo> param = ArgAt(declared, matched + 1);
    if (!pin || !info || !Matches(*pin, param)) {
      stale.emplace_back(argId, info ? info->info().name : std::string());
      continue;
    }
    ++matched;
    const std::string position = std::to_string(argId);
    if (!core::types::TypeIsType(info->GetRtti(), param->GetRtti())) {
      AppendModifyMessage("pin[in][" + position + "] parameter " + param->GetName() + " type changed " +
                          Registry().GetRealTypeName(info->GetRtti()) + " -> " +
                          Registry().GetRealTypeName(param->GetRtti()));
      info->ChangeRtti(param->GetRtti(), param->GetDefault());
      pin->rawset("literal", BlueUtility::GenerateLiteral(param->GetRtti(), param->GetDefault()));
    }
    if (info->info().name != param->GetName())
      AppendModifyMessage("pin[in][" + position + "] parameter name changed " + info->info().name + " -> " +
                          param->GetName());
    info->ChangeNameAndHint(param->GetName(), param->GetTips());
  }
  for (size_t i = 0; i < stale.size(); ++i) {
    RemoveInput(stale[i].first - static_cast<std::int64_t>(i));
    AppendModifyMessage("pin[in][" + std::to_string(stale[i].first) + "] " + stale[i].second + " is deleted");
  }
  for (std::int64_t k = matched + 1; k <= declared.length(); ++k)
    if (std::shared_ptr<ArgInfo> param = ArgAt(declared, k)) {
      AddInput(*param);
      AppendModifyMessage("pin[in][" + std::to_string(inputs->length()) + "] " + param->GetName() +
                          " is add");
    }
}

void FuncCallNode::RemoveInput(std::int64_t argId) {
  RemovePin(true, argId);
}

void FuncCallNode::RemovePin(bool input, std::int64_t argId) {
  value::TablePtr& pins = input ? inputs : outputs;
  value::TablePtr& infos = input ? inputsInfo : outputsInfo;
  value::TablePtr pin = pins ? pins->rawget(argId).asTable() : nullptr;
  if (!pin) return;
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0));
  RemoveListEntry(*pins, argId);
  RemoveListEntry(*infos, argId);
  for (std::int64_t i = 1; i <= pins->length(); ++i)
    if (value::TablePtr each = pins->rawget(i).asTable()) each->rawset("argId", value::Int(i));
  for (std::int64_t i = 1; i <= infos->length(); ++i)
    if (auto info = std::dynamic_pointer_cast<BluePinInfo>(infos->rawget(i).asTable()))
      info->Alias()->argId = i;
  RebuildOwnInfos();
}

void FuncCallNode::_PinAdd(bool input, const BlueFunctionPinInfo& param) {
  AddParamPin(input, ParamPin::Of(param), param.GetArgUid());
}

void FuncCallNode::_PinDelete(bool input, std::int64_t index) {
  RemovePin(input, input && IsMemberKind() ? index + 1 : index);
}

std::optional<std::string> FuncCallNode::CheckInputs(const value::Table& declared) const {
  std::int64_t matched = 0;
  for (std::int64_t argId = 2; argId <= inputs->length(); ++argId) {
    value::TablePtr pin = inputs->rawget(argId).asTable();
    auto info = std::dynamic_pointer_cast<BluePinInfo>(inputsInfo->rawget(argId).asTable());
    std::shared_ptr<ArgInfo> param = ArgAt(declared, ++matched);
    if (!pin || !info || !Matches(*pin, param)) return "parameter is deleted, open and check it";
    if (!core::types::TypeIsType(info->GetRtti(), param->GetRtti()))
      return "parameter type is changed, open and check it";
  }
  if (matched < declared.length()) return "parameter is add, open and check it";
  return std::nullopt;
}

bool FuncCallNode::_OnCompile() {
  if (ftnType == blueprint_defined::FuncType::GLOBAL) {
    if (!GlobalFunction()) ResolveGlobal();
    return true;
  }
  if (ftnType == blueprint_defined::FuncType::LOCAL && SelfTargetInGlobalFunction()) {
    compileResult = "a member function call in a global function needs a target blueprint";
    core::ERROR("[FuncCallNode] " + GetDisplayName() + ": " + *compileResult);
    return false;
  }
  if (!IsEditorMode() || !IsMemberKind() || ftnType == blueprint_defined::FuncType::LOCAL) return true;
  compileResult.reset();
  failReason_.reset();
  std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(false);
  if (!declaration) {
    compileResult = *failReason_ + ", open and check it";
    return false;
  }
  compileResult = CheckInputs(*declaration->GetInputInfo());
  return !compileResult;
}

void FuncCallNode::InfoChange(std::int64_t position, std::int64_t property, const value::Value& /*value*/,
                              bool input) {
  core::LOG("FuncCallNode change idx:" + std::to_string(position) + ", type:" + std::to_string(property) +
            ", isInput:" + BoolText(input));
}

void FuncCallNode::EditorPinDelete(bool input, std::int64_t position) {
  core::LOG("FuncCallNode pin del idx:" + std::to_string(position) + ", isInput:" + BoolText(input));
}

void FuncCallNode::EditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& /*info*/) {
  core::LOG("FuncCallNode pin add isInput:" + BoolText(input));
}

void FuncCallNode::ToBeDeletedEd() {
  failReason_ = refName + " is deleted";
}

void FuncCallNode::ClsIdChgEd(const std::string& oldId, const std::string& newId) {
  if (value::ToText(_clsId) != oldId) return;
  if (!IsMemberKind()) throw value::Error("Global Function Do Not has ClassID");
  if (ftnType != blueprint_defined::FuncType::LOCAL) {
    failReason_.reset();
    if (std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(false))
      declaration->RemoveRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
  }
  _clsId = value::Value(newId);
  if (auto target = std::dynamic_pointer_cast<BluePinInfo>(inputsInfo->rawget(1).asTable()))
    target->ChangeRtti(Registry().GetRttiByClsId(_clsId),
                       value::Value(runtime::Current().Get<BlueMarkers>().BlueprintSelf()));
}

void FuncCallNode::_OnDeleteEd() {
  if (ftnType == blueprint_defined::FuncType::EVENT || ftnType == blueprint_defined::FuncType::DISPATCHER) {
    if (!Registry().GetClassesByIdEd(value::ToText(_clsId)))
      core::WARNING(ftnType == blueprint_defined::FuncType::EVENT ? "event declaration deleted"
                                                                  : "dispatcher declaration deleted");
    else if (std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(false))
      declaration->RemoveRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
  }
  ftnUid = dispId = eventId = value::Value();
}

}  // namespace glimmora::blueprint
