// FuncCallNode in the editor: finding the callee's declaration and its parameters, for the
// synchronisation and the compile check.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/members/arg_info.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint_defined/bluedefined.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Fills the two "%s" of format from left to right: "function %s is deleted in class %s" with
// "Jump" and "Hero" gives "function Jump is deleted in class Hero". The format must hold two of
// them, because replace throws when find has no match, and first must not contain one, because the
// second search starts again from the beginning.
std::string Replaced(std::string format, const std::string& first, const std::string& second) {
  format.replace(format.find("%s"), 2, first);
  format.replace(format.find("%s"), 2, second);
  return format;
}

}  // namespace

// Brings the two kinds of parameter record, ArgInfo and BlueFunctionPinInfo, to one form, so that
// callers needn't know which kind a declaration uses. The list counts from 1, and entries of
// neither kind are skipped.
std::vector<FuncCallNode::DeclaredParam> FuncCallNode::DeclaredParamsOf(const value::Table& list) {
  std::vector<DeclaredParam> params;
  for (std::int64_t i = 1; i <= list.length(); ++i) {
    if (ArgInfoPtr arg = ArgAt(list, i))
      params.push_back({arg->argUid, arg->GetRtti(), arg->GetDefault(), arg->GetName(), arg->GetTips()});
    else if (BlueFunctionPinInfoPtr info = ParamAt(list, i))
      params.push_back(
          {info->GetArgUid(), info->GetRtti(), info->GetDefault(), info->GetName(), info->GetTips()});
  }
  return params;
}

// Null when the class is gone, or when its function table has no FuncInfo under ftnUid. An id that
// is not an integer is looked up as 0.
std::shared_ptr<FuncInfo> FuncCallNode::FunctionDeclaration() const {
  std::shared_ptr<ClassInfo> cls = OwnRuntime().Get<BlueRtti>().GetClassesByIdEd(value::ToText(_clsId));
  if (!cls) return nullptr;
  return std::dynamic_pointer_cast<FuncInfo>(
      cls->GetBlueFunctions()->rawget(ftnUid.asInteger().value_or(0)).asTable());
}

// The message is built before _NameChanged overwrites refName, since it needs the old name. An
// unchanged name leaves no message.
void FuncCallNode::TakeName(const std::string& name, const char* what) {
  if (name == refName) return;
  AppendModifyMessage(Replaced(std::string(what) + " name change %s -> %s ", refName, name));
  _NameChanged(refName, name);
}

// With sync set, the node also takes over the callee's current name and, for a library function,
// the pointer to it. Without sync it only looks, apart from failReason_, which is set whenever the
// result is empty.
std::optional<FuncCallNode::CalleeParams> FuncCallNode::FindCallee(bool sync) {
  const auto fail = [this](std::string reason) -> std::optional<CalleeParams> {
    failReason_ = std::move(reason);
    return std::nullopt;
  };
  // Events and dispatchers return nothing to the caller, so their output list is empty.
  // FindDeclaration sets the fail reason itself.
  if (ftnType == blueprint_defined::FuncType::EVENT || ftnType == blueprint_defined::FuncType::DISPATCHER) {
    std::shared_ptr<MemberDeclaration> declaration = FindDeclaration(sync);
    if (!declaration) return std::nullopt;
    return CalleeParams{DeclaredParamsOf(*declaration->GetInputInfo()), {}};
  }
  if (ftnType == blueprint_defined::FuncType::LOCAL) {
    std::shared_ptr<ClassInfo> cls = OwnRuntime().Get<BlueRtti>().GetClassesByIdEd(value::ToText(_clsId));
    if (!cls) return fail("prefab/blueprint is deleted");
    std::shared_ptr<FuncInfo> declaration = FunctionDeclaration();
    if (!declaration)
      return fail(Replaced("function %s is deleted in class %s", refName, cls->GetClassName()));
    if (sync) TakeName(declaration->GetName(), "function");
    return CalleeParams{DeclaredParamsOf(*declaration->GetInputInfo()),
                        DeclaredParamsOf(*declaration->GetOutputInfo())};
  }
  // Dropped before the lookup, so that a failed synchronisation leaves no earlier function for
  // _OnUpdateForGlobal to run.
  if (sync) globalFunc_.reset();
  std::shared_ptr<BluePrint> graph = GetGraph();
  std::string failure;
  std::shared_ptr<BlueScene> scene =
      SceneBlueprintOf(graph ? graph->rawget(blueprint_defined::THIS) : value::Value(), &failure);
  // SceneBlueprintOf reports through failure; its text for a missing blueprint is reworded here
  // for the scene, and any other failure counts as a deleted scene.
  if (!scene)
    return fail(failure == "prefab/blueprint is deleted" ? "blue scene's component is deleted"
                                                         : "blue scene is deleted");
  BlueFtnLibPtr library = scene->GetLib(libUid.asInteger().value_or(0));
  if (!library) return fail("library is deleted");
  std::shared_ptr<BlueFunction> function = library->GetFunction(ftnUid.asInteger().value_or(0));
  if (!function) return fail("global function is deleted");
  if (sync) {
    globalFunc_ = function;
    TakeName(function->GetName(), "global function");
  }
  return CalleeParams{DeclaredParamsOf(*function->GetInputInfo()),
                      DeclaredParamsOf(*function->GetOutputInfo())};
}

}  // namespace glimmora::blueprint
