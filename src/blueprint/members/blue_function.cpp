#include "blueprint/members/blue_function.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "core/behavior/orvel_behavior.h"
#include "core/members/member_register.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kStored[] = {"startNodeUid", "endNodeUid",   "inputInfoList", "outputInfoList",
                                        "ftnUid",       "dependencies", "isNeedReset",   "funcName"};

std::shared_ptr<BlueFunction> SelfOf(const core::Values& args) {
  return std::dynamic_pointer_cast<BlueFunction>(core::Arg(args, 0).asTable());
}

core::TablePtr TableOr(const core::Value& value) {
  return value.asTable() ? value.asTable() : core::Table::Make();
}

}  // namespace

core::ClassPtr BlueFunction::Class() {
  return RegisteredOr("BlueFunction", [] {
    core::ClassPtr cls = core::DefineBehavior<BlueFunction>("BlueFunction", BluePrint::Class());
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    cls->def("_OnAwake", [](const core::Values& args) -> core::Values {
      if (auto self = SelfOf(args)) self->AwakeWith(core::Arg(args, 1));
      return {};
    });
    cls->def("GetUid", [](const core::Values& args) -> core::Values {
      auto self = SelfOf(args);
      return {self ? core::Int(self->GetFuncId()) : core::Value()};
    });
    cls->def("GetName", [](const core::Values& args) -> core::Values {
      auto self = SelfOf(args);
      return {self ? core::Value(self->GetName()) : core::Value()};
    });
    cls->def("GetBlueNodeList", [](const core::Values& args) -> core::Values {
      auto self = SelfOf(args);
      return {self ? core::Value(self->GetBlueNodeList()) : core::Value()};
    });
    return cls;
  });
}

std::shared_ptr<BlueFunction> BlueFunction::Make(const std::shared_ptr<BluePrint>& owner, std::string name,
                                                 std::int64_t uid) {
  auto function = core::ConstructAs<BlueFunction>(Class());
  function->Init();
  function->owner_ = owner;
  function->funcName = std::move(name);
  function->ftnUid = uid;
  function->_isP = core::Bool(false);
  return function;
}

void BlueFunction::EditorCreate() {
  std::shared_ptr<BluePrint> owner = owner_.lock();
  if (owner && IsEditorMode())
    runtime::Current().Get<BlueRtti>().AppendBlueFunctionToClassInfo(core::Value(owner),
                                                                     core::Value(shared_from_this()));
}

void BlueFunction::AwakeWith(const core::Value& host) {
  rawset("Node", host);
  rawset(defined::THIS, host);
}

void BlueFunction::SetupPresetNode() {
  if (BlueNodePtr input = AddBluePrintNode(core::Value(kFuncInputNodePath), 50, 50))
    startNodeUid = input->uid;
  if (BlueNodePtr output = AddBluePrintNode(core::Value(kFuncOutputNodePath), 200, 200))
    endNodeUid = output->uid;
}

void BlueFunction::ToBeDeletedEd() {
  std::shared_ptr<BluePrint> owner = owner_.lock();
  if (!owner || !IsEditorMode()) return;
  if (std::shared_ptr<ClassInfo> cls =
          runtime::Current().Get<BlueRtti>().GetClassesByIdEd(core::ToText(owner->GetClassId())))
    cls->ToBeDeletedEd(core::Value(shared_from_this()));
}

bool BlueFunction::GetBound(std::string_view name, core::Value& out) const {
  if (name == "startNodeUid" || name == "endNodeUid" || name == "ftnUid")
    out = core::Int(name == "startNodeUid" ? startNodeUid : name == "endNodeUid" ? endNodeUid : ftnUid);
  else if (name == "inputInfoList" || name == "outputInfoList" || name == "dependencies")
    out = core::Value(name == "inputInfoList"    ? inputInfoList
                      : name == "outputInfoList" ? outputInfoList
                                                 : dependencies);
  else if (name == "isNeedReset")
    out = core::Bool(isNeedReset);
  else if (name == "funcName")
    out = core::Value(funcName);
  else
    return BluePrint::GetBound(name, out);
  return true;
}

bool BlueFunction::SetBound(std::string_view name, const core::Value& value) {
  if (name == "startNodeUid" || name == "endNodeUid" || name == "ftnUid")
    (name == "startNodeUid" ? startNodeUid
     : name == "endNodeUid" ? endNodeUid
                            : ftnUid) = value.asInteger().value_or(0);
  else if (name == "inputInfoList" || name == "outputInfoList" || name == "dependencies")
    (name == "inputInfoList"    ? inputInfoList
     : name == "outputInfoList" ? outputInfoList
                                : dependencies) = TableOr(value);
  else if (name == "isNeedReset")
    isNeedReset = value.truthy();
  else if (name == "funcName")
    funcName = value.asString() ? *value.asString() : std::string();
  else
    return BluePrint::SetBound(name, value);
  return true;
}

void RegisterFunctionTerminalNodes(BlueNodeClasses& classes) {
  BlueNodeClassPtr input = BlueNodeClass::Define<BlueNode>();
  input->nodeName = "Input";
  input->nodeType = defined::FUNCTION_INTERFACE_NODE;
  input->RegisterExecOutput(1, "exec", "Execute");
  classes.Register(kFuncInputNodePath, input);
  BlueNodeClassPtr output = BlueNodeClass::Define<BlueNode>();
  output->nodeName = "Output";
  output->nodeType = defined::FUNCTION_INTERFACE_NODE;
  output->RegisterExecInput(1, "exec", "Execute");
  classes.Register(kFuncOutputNodePath, output);
}

}  // namespace glimmora::blueprint
