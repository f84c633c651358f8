// FuncCallNode: calls of member functions (LOCAL) and library functions (GLOBAL): creation in the
// editor, resolving the library function and the calls.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_info.h"
#include "blueprint/members/arg_info.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint/members/func_call_node.h"
#include "blueprint/members/member_declarations.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// An id may arrive as a number or as text, so the integer 0 and the text "0" both count as unset,
// like an absent value.
bool AbsentOrZero(const value::Value& id) {
  return id.isAbsent() || id == value::Int(0) || id == value::Value("0");
}

// An id that is absent or not an integer becomes 0, and the lookup that follows then decides
// whether anything is found.
std::int64_t IdOf(const value::Value& id) {
  return id.asInteger().value_or(0);
}

}  // namespace

void FuncCallNode::_NameChanged(const std::string& /*oldName*/, const std::string& newName) {
  refName = newName;
}

// Creation does not throw for a missing callee: the reason is kept and logged. The callers return
// right after it, before any pin is added, so the node exists without parameter pins.
void FuncCallNode::FailCreation(const std::string& reason) {
  failReason_ = reason;
  core::ERROR(reason);
}

// Checks argUid before touching any list, so a rejected parameter leaves the node unchanged.
// Inputs are turned into an ArgInfo and share AddInput with the event and dispatcher kinds;
// outputs are built here.
void FuncCallNode::AddParamPin(bool input, const ParamPin& param, std::optional<std::int64_t> argUid) {
  if (!argUid || *argUid == 0) throw value::Error("pin.argUid == nil");
  if (input) {
    auto arg = ArgInfo::Make();
    arg->rtti = param.rtti;
    arg->name = param.name;
    arg->tips = param.tips;
    arg->defaultValue = param.defaultValue;
    arg->argUid = *argUid;
    AddInput(*arg);
    return;
  }
  // The index is taken before the push and equals the length after it. With two outputs present
  // the new info gets index 3, the push makes the length 3, and own_ stores it under 3 as well.
  auto info = BluePinInfo::Make({value::Int(blueprint_defined::PIN_DATA_OUTPUT),
                                 value::Int(outputsInfo->length() + 1), param.rtti, value::Value(param.name),
                                 value::Value(param.tips)});
  outputsInfo->push(value::Value(info));
  own_.Of(blueprint_defined::PIN_DATA_OUTPUT)[outputsInfo->length()] = info->Alias();
  value::TablePtr pin = MakePinRecord(info->info());
  pin->rawset("delAble", value::Bool(false));
  // Ties the pin to its parameter by id, which holds when the parameter is renamed or moved.
  pin->rawset("argUid", value::Int(*argUid));
  outputs->push(value::Value(pin));
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->AddBlueNodePinToAll(pin);
}

// Adds all inputs and then all outputs, each list in declaration order, so pin positions follow
// the order of the callee's parameters.
void FuncCallNode::AddParamPins(const std::vector<DeclaredParam>& inputParams,
                                const std::vector<DeclaredParam>& outputParams) {
  for (auto [list, input] : {std::pair{&inputParams, true}, std::pair{&outputParams, false}})
    for (const DeclaredParam& param : *list)
      AddParamPin(input, {param.rtti, param.name, param.tips, param.defaultValue}, param.argUid);
}

// Checks the ids, the class and the function before changing any pin, and each failure ends the
// creation with its own message. Unlike an absent ftnUid, one that is merely wrong is caught by
// the declaration lookup.
void FuncCallNode::_OnCreateWithEditorForLocal() {
  if (AbsentOrZero(_clsId)) return FailCreation("Class id is invalid [Local]");
  if (ftnUid.isAbsent()) return FailCreation("Function id is invalid");
  std::shared_ptr<ClassInfo> cls = OwnRuntime().Get<BlueRtti>().GetClassesByIdEd(value::ToText(_clsId));
  if (!cls) return FailCreation("prefab/blueprint is deleted");
  std::shared_ptr<FuncInfo> declaration = FunctionDeclaration();
  if (!declaration)
    return FailCreation("function " + value::ToText(ftnUid) + " is deleted in class " + cls->GetClassName());
  _NameChanged(refName, declaration->GetName());
  // The target must come before the parameters: with two parameters the inputs are 1 target, 2 and
  // 3 parameters. The run relies on this when it drops the first argument.
  AddTargetInput();
  AddParamPins(DeclaredParamsOf(*declaration->GetInputInfo()),
               DeclaredParamsOf(*declaration->GetOutputInfo()));
  // Comes last, so the declaration only learns of a node whose pins are complete.
  declaration->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

// Finds the library through the scene blueprint that belongs to the graph's owner. A library
// function has no target, so no target input is added and its first parameter is input 1.
void FuncCallNode::_OnCreateWithEditorForGlobal() {
  std::shared_ptr<BluePrint> graph = GetGraph();
  std::string failure;
  std::shared_ptr<BlueScene> scene =
      SceneBlueprintOf(graph ? graph->rawget(blueprint_defined::THIS) : value::Value(), &failure);
  if (!scene) return FailCreation(failure);
  BlueFtnLibPtr library = scene->GetLib(IdOf(libUid));
  std::shared_ptr<BlueFunction> function = library ? library->GetFunction(IdOf(ftnUid)) : nullptr;
  if (!function) return FailCreation(library ? "global function is deleted" : "library is deleted");
  _NameChanged(refName, function->GetName());
  AddParamPins(DeclaredParamsOf(*function->GetInputInfo()), DeclaredParamsOf(*function->GetOutputInfo()));
  globalFunc_ = function;
  function->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

// Finds the library function again after a load, because only the ids are stored. A failed lookup
// leaves globalFunc_ as it was, and finding the same function again returns early, so the node is
// not registered with it twice.
void FuncCallNode::ResolveGlobal() {
  std::shared_ptr<BluePrint> graph = GetGraph();
  std::shared_ptr<BlueScene> scene =
      graph ? SceneBlueprintOf(graph->rawget(blueprint_defined::THIS)) : nullptr;
  BlueFtnLibPtr library = scene ? scene->GetLib(IdOf(libUid)) : nullptr;
  std::shared_ptr<BlueFunction> function = library ? library->GetFunction(IdOf(ftnUid)) : nullptr;
  if (!function || function == globalFunc_.lock()) return;
  globalFunc_ = function;
  function->AddRefactor(std::static_pointer_cast<FuncCallNode>(shared_from_this()));
}

// True when the node sits in a library function and its target input still uses the self marker as
// its literal. Each missing piece, such as no inputs or no first pin, gives false.
bool FuncCallNode::SelfTargetInGlobalFunction() const {
  auto function = std::dynamic_pointer_cast<BlueFunction>(GetGraph());
  if (!function || !function->IsGlobalFunction()) return false;
  value::TablePtr target = inputs ? inputs->rawget(1).asTable() : nullptr;
  return target && target->rawget("useLiteral").truthy() &&
         BlueUtility::isBlueprintSelf(target->rawget("literal"), OwnRuntime().Get<BlueMarkers>());
}

// Every kind other than LOCAL is treated as a library call here, so callers must sort out EVENT
// and DISPATCHER first, as _OnUpdate and _OnUpdateInto do.
void FuncCallNode::CallFunctions(const value::Values& args, value::Values& outputs) {
  if (ftnType == blueprint_defined::FuncType::LOCAL) return _OnUpdateForLocal(args, outputs);
  _OnUpdateForGlobal(args, outputs);
}

// Drops the target: (target, 5, "x") becomes (5, "x"), and a list of one or none becomes empty.
// The two parameters must be different vectors, since assign may not read from the vector it
// fills.
void FuncCallNode::_GetInputForThis(const value::Values& args, value::Values& arguments) {
  arguments.assign(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
}

// The arguments go through whole, as there is no target to drop. If the function has expired or
// its run reports false, the outputs are emptied, so results of an earlier call are not passed on.
void FuncCallNode::_OnUpdateForGlobal(const value::Values& args, value::Values& outputs) {
  std::shared_ptr<BlueFunction> function = globalFunc_.lock();
  if (function && function->_OnUpdate(args))
    outputs = function->GetFunctionOutput();
  else
    outputs.clear();
}

// Calls the member function on one blueprint or on each one of a list. Every call overwrites or
// clears outputs, so a list yields the result of its last target: if the second of three has no
// such function, an error is logged, the outputs are cleared and the third still runs and sets
// them.
void FuncCallNode::_OnUpdateForLocal(const value::Values& args, value::Values& outputs) {
  outputs.clear();
  // Copied, not referenced: args may be this node's inputArgs, whose first entry a nested run
  // through _OnUpdateInto resets.
  const value::Value target = InputAt(args, 1);
  if (target.isAbsent()) {
    core::ERROR("[FuncCallNode] " + GetDisplayName() + ": the target is unset; nothing is called");
    return;
  }
  // The storage is taken for the call and given back after it, so that a call made inside this one
  // (through a custom event that reaches this node again) makes its own.
  value::Values arguments = std::move(arguments_);
  _GetInputForThis(args, arguments);
  const std::int64_t uid = IdOf(ftnUid);
  auto call = [&](const value::Value& each) {
    auto blueprint = std::dynamic_pointer_cast<BluePrint>(each.asTable());
    auto function =
        blueprint
            ? std::dynamic_pointer_cast<BlueFunction>(blueprint->GetBlueFtnList()->rawget(uid).asTable())
            : nullptr;
    if (!function) {
      core::ERROR("[FuncCallNode] " + GetDisplayName() + ": " +
                  (blueprint ? "the target has no member function " + std::to_string(uid)
                             : std::string("a target is no blueprint")));
      outputs.clear();
      return;
    }
    if (function->_OnUpdate(arguments))
      outputs = function->GetFunctionOutput();
    else
      outputs.clear();
  };
  // A blueprint is itself a table, so it must be recognised before the list case, or its entries
  // would be walked as targets. A value that is no table also goes to call, which logs the error.
  const value::Table* list = target.tablePointer();
  if (std::dynamic_pointer_cast<BluePrint>(target.asTable()) || !list)
    call(target);
  else
    for (std::int64_t i = 1; i <= list->length(); ++i) call(list->rawget(i));
  // Emptied before it is given back, so the argument values are not held until the next call while
  // the vector's capacity can be reused.
  arguments.clear();
  arguments_ = std::move(arguments);
}

}  // namespace glimmora::blueprint
