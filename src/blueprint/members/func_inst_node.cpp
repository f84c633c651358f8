/*
 * Runs a function of the blueprint found through `comp`, with data pins that mirror the function's
 * parameters. Creation, reading, compiling and deletion each look the function up again through
 * GetFunction. Only a compile keeps the result, in `callFunction_`, so an update before a
 * successful compile gives no outputs. Creation and reading also enter the node as a listener of
 * the function, and the change notices then edit the pins one by one, by parameter position.
 */
#include "blueprint/members/func_inst_node.h"

#include <cmath>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

BlueRtti& Registry(const BlueNode& node) {
  return node.OwnRuntime().Get<BlueRtti>();
}

// Passes the 1-based list position, not a running count: if entry 2 of 3 yields no parameter, the
// calls get 1 and 3. A null list gives no calls.
template <class Each>
void ForEachParam(const value::TablePtr& list, Each&& each) {
  for (std::int64_t k = 1; list && k <= list->length(); ++k)
    if (BlueFunctionPinInfoPtr info = ParamAt(*list, k)) each(k, *info);
}

}  // namespace

// The order of the arguments is a contract with _OnDuplicate, which passes the same four values.
void FuncInstanceNode::_OnConstruct(const value::Values& args) {
  value::Unpack(args, funcType, ftnUid, libUid, comp);
  core::LOG("FuncInstanceNode:new");
}

// Gives null when the component is nil, leads to no blueprint, or the blueprint lists no function
// under the uid. Callers have to test the result.
std::shared_ptr<BlueFunction> FuncInstanceNode::GetFunction() const {
  auto blueprint = std::dynamic_pointer_cast<BluePrint>(BlueUtility::GetIns(comp).asTable());
  if (value::isNil(comp) || !blueprint) return nullptr;
  // A LOCAL function is filed under `ftnUid`, any other kind under `libUid`.
  const value::Value& key =
      funcType.asInteger().value_or(0) == blueprint_defined::FuncType::LOCAL ? ftnUid : libUid;
  // A uid is a whole number; a fractional one reads as its whole part, one beyond 64 bits as none.
  const double number = key.asNumber().value_or(0);
  // 7.5 gives 7, while 1e19 fails the bound and gives 0. The bound keeps the cast within 64 bits,
  // as converting a larger double is undefined in C++.
  const std::int64_t uid =
      key.asInteger().value_or(std::fabs(number) < 9.2e18 ? static_cast<std::int64_t>(number) : 0);
  return std::dynamic_pointer_cast<BlueFunction>(blueprint->GetBlueFtnList()->rawget(uid).asTable());
}

// shared_from_this needs a node already owned by a shared pointer, so this must not be called from
// a constructor.
void FuncInstanceNode::Listen(BlueFunction& function) {
  if (auto self = std::dynamic_pointer_cast<ParamListener>(shared_from_this())) function.AddRefactor(self);
}

void FuncInstanceNode::_OnDeserializePost() {
  std::shared_ptr<BlueFunction> function = GetFunction();
  if (!function) {
    // Read without data pins; the compile check names the missing function.
    core::WARNING("[FuncInstanceNode] the function of node " + std::to_string(uid) + " is not found");
    return;
  }
  nodeName = function->GetName();
  ForEachParam(function->GetInputInfo(), [&](std::int64_t k, const BlueFunctionPinInfo& info) {
    // Pins are registered at the parameter's own position, and an input gets the default of its
    // type here, not the parameter's default value.
    DynamicRegisterInput(k, info.GetRtti(), info.GetName(), info.GetTips(),
                         Registry(*this).GetDefault(info.GetRtti()));
  });
  ForEachParam(function->GetOutputInfo(), [&](std::int64_t k, const BlueFunctionPinInfo& info) {
    DynamicRegisterOutput(k, info.GetRtti(), info.GetName(), info.GetTips());
  });
  Listen(*function);
}

bool FuncInstanceNode::_OnCompile() {
  // Dropped before the lookup, so that after a failed compile an update runs nothing instead of
  // the previous function.
  callFunction_.reset();
  compileResult.reset();
  callFunction_ = GetFunction();
  if (!callFunction_) {
    compileResult = "function not found";
    return false;
  }
  return true;
}

value::Values FuncInstanceNode::_OnUpdate(const value::Values& args) {
  // The outputs are read from the function after it has run; a run that returns false gives none.
  if (!callFunction_ || !callFunction_->_OnUpdate(args)) return {};
  return callFunction_->GetFunctionOutput();
}

void FuncInstanceNode::_OnCreateWithEditor(const value::Values& /*args*/) {
  std::shared_ptr<BlueFunction> function = GetFunction();
  if (!function) return;
  nodeName = function->GetName();
  ForEachParam(function->GetInputInfo(),
               [&](std::int64_t, const BlueFunctionPinInfo& info) { AddInput(ParamPin::Of(info)); });
  ForEachParam(function->GetOutputInfo(),
               [&](std::int64_t, const BlueFunctionPinInfo& info) { AddOutput(ParamPin::Of(info)); });
  Listen(*function);
}

// The copy gets the values GetFunction depends on before EditorCreate. Literals and links are not
// copied here.
BlueNodePtr FuncInstanceNode::_OnDuplicate() {
  BlueNodePtr copy = cls().New(GetGraph());
  copy->_OnConstruct({funcType, ftnUid, libUid, comp});
  copy->luaPath = luaPath;
  copy->EditorCreate();
  return copy;
}

void FuncInstanceNode::_OnInfoChange(std::int64_t position, std::int64_t property, const value::Value& value,
                                     bool input) {
  const std::int64_t pinType = input ? blueprint_defined::PIN_DATA_INPUT : blueprint_defined::PIN_DATA_OUTPUT;
  auto found = PinInfos(pinType).find(position);
  if (found == PinInfos(pinType).end()) return;
  PinInfo& info = *found->second;
  // Stays null for an output, so the literal updates below apply to inputs only.
  value::TablePtr pin = input && inputs ? inputs->rawget(position).asTable() : nullptr;
  if (property == blueprint_defined::FuncInfoProp::Name) {
    info.name = value::ToText(value);
  } else if (property == blueprint_defined::FuncInfoProp::BaseType) {
    info.rtti = value;
    // The old default belongs to the old type, so a type change resets it to the new type's
    // default and rebuilds the literal from that.
    info.defaultValue = Registry(*this).GetDefault(value);
    if (pin) pin->rawset("literal", BlueUtility::GenerateLiteral(info.rtti, info.defaultValue));
  } else if (property == blueprint_defined::FuncInfoProp::Value && input) {
    info.defaultValue = value;
    if (pin) pin->rawset("literal", BlueUtility::GenerateLiteral(info.rtti, value));
  }
}

void FuncInstanceNode::_OnEditorPinAdd(bool input, const std::shared_ptr<BlueFunctionPinInfo>& info) {
  if (!info) return;
  value::TablePtr pin = input ? AddInput(ParamPin::Of(*info)) : AddOutput(ParamPin::Of(*info));
  // The graph is told of the new pin only after the node has made it, since it takes the pin
  // record.
  if (std::shared_ptr<BluePrint> graph = GetGraph(); graph && pin) graph->AddBlueNodePinToAll(pin);
}

void FuncInstanceNode::_OnEditorPinDelete(bool input, std::int64_t position) {
  value::TablePtr list = input ? inputs : outputs;
  value::TablePtr pin = list ? list->rawget(position).asTable() : nullptr;
  if (!pin) return;
  // The graph drops the pin by uid while the node still lists it; the node's own entry goes
  // afterwards.
  if (std::shared_ptr<BluePrint> graph = GetGraph())
    graph->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0));
  input ? RemoveInput(position) : RemoveOutput(position);
}

void FuncInstanceNode::NameChanged(const std::string& /*oldName*/, const std::string& newName) {
  nodeName = newName;
}

void FuncInstanceNode::ToBeDeletedEd() {
  // Set before the deletion, so that an _OnDeleteEd running within it already sees the flag and
  // does not ask the function to remove this listener.
  ftnToBeDelete_ = true;
  if (std::shared_ptr<BluePrint> graph = GetGraph()) graph->DeleteBlueNode(uid);
}

void FuncInstanceNode::_OnDeleteEd() {
  if (ftnToBeDelete_) return;
  if (std::shared_ptr<BlueFunction> function = GetFunction())
    if (auto self = std::dynamic_pointer_cast<ParamListener>(shared_from_this()))
      function->RemoveRefactor(self);
}

bool FuncInstanceNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "ftnUid")
    out = ftnUid;
  else if (name == "libUid")
    out = libUid;
  else if (name == "funcType")
    out = funcType;
  else if (name == "comp")
    out = comp;
  else
    return BlueFunctionNode::GetBound(name, out);
  return true;
}

// Setting one of these leaves the pins and `callFunction_` as they are; a running node calls the
// newly named function only after the next compile.
bool FuncInstanceNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == "ftnUid")
    ftnUid = value;
  else if (name == "libUid")
    libUid = value;
  else if (name == "funcType")
    funcType = value;
  else if (name == "comp")
    comp = value;
  else
    return BlueFunctionNode::SetBound(name, value);
  return true;
}

void RegisterFuncInstanceNode(BlueNodeClasses& classes) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<FuncInstanceNode>();
  cls->nodeName = "Function Instance";
  // The node type of its own is withdrawn: the node counts as a member-function node.
  cls->nodeType = blueprint_defined::MEMBER_FUNCTION_NODE;
  cls->RegisterExecInput(1, "exec", "Execute");
  cls->RegisterExecOutput(1, "exec", "Execute");
  const value::TablePtr declared = cls->record()->rawget("__typeinfos").asTable();
  // Adds only members the class record does not declare yet. `comp` is typed as a reference to a
  // blueprint component; the other three are registered with a nil value.
  for (const char* member : {"ftnUid", "libUid", "funcType", "comp"})
    if (!declared || declared->rawget(member).isAbsent())
      core::MemberRegister(
          cls->record(), member,
          std::string_view(member) == "comp"
              ? value::Value(core::Construct(core::types::ScriptTypes().ReferenceType,
                                             {NativeTypeValue(tamrixcore::BlueprintComponent::Type())}))
              : value::Value());
  classes.Register(kFuncInstNodePath, cls);
}

}  // namespace glimmora::blueprint
