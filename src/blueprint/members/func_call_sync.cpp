// FuncCallNode in the editor: synchronisation with the callee's declaration, the compile check, the
// change notices, class changes and deletion.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/blue_function.h"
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

BlueRtti& Registry(const BlueNode& node) {
  return node.OwnRuntime().Get<BlueRtti>();
}

std::string BoolText(bool flag) {
  return flag ? "true" : "false";
}

// A pin without a whole-number uid reads as 0, so it pairs only with a declared parameter whose
// uid is 0 too.
std::int64_t ArgUidOf(const value::Table& pin) {
  return pin.rawget("argUid").asInteger().value_or(0);
}

}  // namespace

// Has FindCallee take over a new name during the lookup. When nothing is found, the pins stay as
// stored and the lookup's fail reason remains; a successful lookup clears an older reason before
// the pins are touched.
void FuncCallNode::SyncEd() {
  if (!IsEditorMode()) return;
  std::optional<CalleeParams> declared = FindCallee(true);
  if (!declared) return;
  failReason_.reset();
  SyncPins(true, declared->inputs);
  SyncPins(false, declared->outputs);
}

// Walks pins and declared parameters side by side and pairs them by uid. A pin whose uid is not
// the next declared one is stale, so a moved parameter is removed with its links and added anew.
// With pins A, B and declared B, A: A is stale, B matches, then A is appended, which gives the
// declared order.
void FuncCallNode::SyncPins(bool input, const std::vector<DeclaredParam>& declared) {
  const value::TablePtr& pins = input ? inputs : outputs;
  const value::TablePtr& infos = input ? inputsInfo : outputsInfo;
  const std::string side = input ? "pin[in][" : "pin[out][";
  // Input 1 of a member kind is the target, which no declared parameter describes, so the walk
  // starts after it.
  const std::int64_t first = input && IsMemberKind() ? 2 : 1;
  std::vector<std::pair<std::int64_t, std::string>> stale;  // pin position, name
  size_t matched = 0;
  for (std::int64_t argId = first; argId <= pins->length(); ++argId) {
    value::TablePtr pin = pins->rawget(argId).asTable();
    auto info = std::dynamic_pointer_cast<BluePinInfo>(infos->rawget(argId).asTable());
    const DeclaredParam* param = matched < declared.size() ? &declared[matched] : nullptr;
    if (!pin || !info || !param || ArgUidOf(*pin) != param->argUid) {
      stale.emplace_back(argId, info ? info->info().name : std::string());
      // `matched` does not advance here: the next pin is tried against the same declared
      // parameter.
      continue;
    }
    ++matched;
    const std::string position = std::to_string(argId);
    if (!core::types::TypeIsType(info->GetRtti(), param->rtti)) {
      AppendModifyMessage(side + position + "] parameter " + param->name + " type changed " +
                          Registry(*this).GetRealTypeName(info->GetRtti()) + " -> " +
                          Registry(*this).GetRealTypeName(param->rtti));
      // An input's default and literal are both made anew for the new type; otherwise the pin
      // would keep a value of the old one. An output has neither.
      info->ChangeRtti(param->rtti, input ? param->defaultValue : value::Value());
      if (input) pin->rawset("literal", BlueUtility::GenerateLiteral(param->rtti, param->defaultValue));
    }
    if (info->info().name != param->name)
      AppendModifyMessage(side + position + "] parameter name changed " + info->info().name + " -> " +
                          param->name);
    // Runs for each matched pin, renamed or not, because a changed tip gives no message but still
    // has to reach the info.
    info->ChangeNameAndHint(param->name, param->tips);
  }
  for (size_t i = 0; i < stale.size(); ++i) {
    // The positions were noted before the first removal, and each removal moves the later pins
    // down by one. With stale pins 2 and 4, the first goes at 2 - 0 = 2 and the second at 4 - 1 =
    // 3. The message names the old position.
    RemovePin(input, stale[i].first - static_cast<std::int64_t>(i));
    AppendModifyMessage(side + std::to_string(stale[i].first) + "] " + stale[i].second + " is deleted");
  }
  for (size_t k = matched; k < declared.size(); ++k) {
    const DeclaredParam& param = declared[k];
    AddParamPin(input, {param.rtti, param.name, param.tips, param.defaultValue}, param.argUid);
    // Read after the append, the list length is the new pin's position.
    AppendModifyMessage(side + std::to_string(pins->length()) + "] " + param.name + " is add");
  }
}

void FuncCallNode::RemoveInput(std::int64_t argId) {
  RemovePin(true, argId);
}

// Pin and info are read by one shared index elsewhere, so both lists lose the same entry and are
// renumbered together: removing 2 of 3 gives the former third entry argId 2 in both. A position
// without a pin changes nothing.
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

// Makes the same walk as SyncPins but changes nothing and stops at the first difference. Names and
// tips are not compared, so a renamed parameter still compiles.
std::optional<std::string> FuncCallNode::CheckPins(bool input,
                                                   const std::vector<DeclaredParam>& declared) const {
  const value::TablePtr& pins = input ? inputs : outputs;
  const value::TablePtr& infos = input ? inputsInfo : outputsInfo;
  size_t matched = 0;
  for (std::int64_t argId = input && IsMemberKind() ? 2 : 1; argId <= pins->length(); ++argId) {
    value::TablePtr pin = pins->rawget(argId).asTable();
    auto info = std::dynamic_pointer_cast<BluePinInfo>(infos->rawget(argId).asTable());
    const DeclaredParam* param = matched < declared.size() ? &declared[matched] : nullptr;
    if (!pin || !info || !param || ArgUidOf(*pin) != param->argUid)
      return "parameter is deleted, open and check it";
    if (!core::types::TypeIsType(info->GetRtti(), param->rtti))
      return "parameter type is changed, open and check it";
    ++matched;
  }
  // Every pin has been paired by now, so the remaining declared parameters come after the last
  // pin: 2 pins against 3 declared leave `matched` at 2.
  if (matched < declared.size()) return "parameter is add, open and check it";
  return std::nullopt;
}

bool FuncCallNode::_OnCompile() {
  if (ftnType == blueprint_defined::FuncType::LOCAL && SelfTargetInGlobalFunction()) {
    compileResult = "a member function call in a global function needs a target blueprint";
    core::ERROR("[FuncCallNode] " + GetDisplayName() + ": " + *compileResult);
    return false;
  }
  if (!IsEditorMode()) {
    // Outside the editor the pins are not compared with the declaration, and a library function
    // that stays unresolved after this attempt does not fail the compile.
    if (ftnType == blueprint_defined::FuncType::GLOBAL && !GlobalFunction()) ResolveGlobal();
    return true;
  }
  compileResult.reset();
  failReason_.reset();
  // With false, a new name of the callee is not taken over: compiling reports differences, SyncEd
  // applies them.
  std::optional<CalleeParams> declared = FindCallee(false);
  if (!declared) {
    compileResult = failReason_.value_or("") + ", open and check it";
    return false;
  }
  compileResult = CheckPins(true, declared->inputs);
  // Outputs are looked at only when the inputs agree, so the result names the first difference.
  if (!compileResult) compileResult = CheckPins(false, declared->outputs);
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
  // Only the reason is recorded; the node and its pins stay. A later successful SyncEd, or an
  // editor compile that gets as far as its own lookup, clears it.
  failReason_ = refName + " is deleted";
}

void FuncCallNode::ClsIdChgEd(const std::string& oldId, const std::string& newId) {
  if (value::ToText(_clsId) != oldId) return;
  // Reached only when the stored class id equals the old one, so a library call with another id
  // returns above without an error.
  if (!IsMemberKind()) throw value::Error("Global Function Do Not has ClassID");
  const auto self = std::static_pointer_cast<FuncCallNode>(shared_from_this());
  // The node leaves the listeners of its old declaration while `_clsId` still names the old class;
  // the new id must not be assigned before that.
  if (ftnType == blueprint_defined::FuncType::LOCAL) {
    if (std::shared_ptr<FuncInfo> function = FunctionDeclaration()) function->RemoveRefactor(self);
  } else {
    failReason_.reset();
    if (std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(false))
      declaration->RemoveRefactor(self);
  }
  _clsId = value::Value(newId);
  // Input 1 is the target pin: its type follows the new class, and its default becomes the marker
  // for the blueprint itself.
  if (auto target = std::dynamic_pointer_cast<BluePinInfo>(inputsInfo->rawget(1).asTable()))
    target->ChangeRtti(Registry(*this).GetRttiByClsId(_clsId),
                       value::Value(OwnRuntime().Get<BlueMarkers>().BlueprintSelf()));
}

void FuncCallNode::_OnDeleteEd() {
  const auto self = std::static_pointer_cast<FuncCallNode>(shared_from_this());
  // Tests the kind first, since a library call is not found through a class. With the class gone
  // there is no declaration to leave, so the member cases only log.
  const bool classGone = IsMemberKind() && !Registry(*this).GetClassesByIdEd(value::ToText(_clsId));
  switch (ftnType) {
    case blueprint_defined::FuncType::LOCAL:
      if (classGone)
        core::WARNING("function declaration deleted");
      else if (std::shared_ptr<FuncInfo> function = FunctionDeclaration())
        function->RemoveRefactor(self);
      break;
    case blueprint_defined::FuncType::GLOBAL:
      if (std::shared_ptr<BlueFunction> function = globalFunc_.lock())
        function->RemoveRefactor(self);
      else
        core::WARNING("library function deleted before");
      globalFunc_.reset();
      break;
    default:
      if (classGone)
        core::WARNING(ftnType == blueprint_defined::FuncType::EVENT ? "event declaration deleted"
                                                                    : "dispatcher declaration deleted");
      else if (std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(false))
        declaration->RemoveRefactor(self);
  }
  // Cleared last, because the cases above find the declaration while the ids are still set.
  ftnUid = dispId = eventId = value::Value();
}

value::Value FuncCallNode::GetInfo() {
  // A failed FindDeclaration sets the fail reason, so the earlier one is kept here and put back
  // after the lookup.
  const std::optional<std::string> reason = failReason_;
  value::Value info;
  std::string kind, first, second;
  switch (ftnType) {
    case blueprint_defined::FuncType::LOCAL:
      info = value::Value(FunctionDeclaration());
      kind = "LOCAL", first = value::ToText(_clsId), second = value::ToText(ftnUid);
      break;
    case blueprint_defined::FuncType::GLOBAL:
      // Does not try to resolve the library function: an unresolved call ends in the error below.
      info = value::Value(globalFunc_.lock());
      kind = "GLOBAL", first = value::ToText(libUid), second = value::ToText(ftnUid);
      break;
    default: {
      info = value::Value(FindDeclaration(false));
      const bool event = ftnType == blueprint_defined::FuncType::EVENT;
      kind = event ? "EVENT" : "DISPATCHER", first = value::ToText(_clsId),
      second = value::ToText(event ? eventId : dispId);
    }
  }
  failReason_ = reason;  // reading changes nothing
  if (info.asTable()) return info;
  core::ERROR("GetInfo " + kind + " fail " + first + ", " + second);
  return {};
}

}  // namespace glimmora::blueprint
