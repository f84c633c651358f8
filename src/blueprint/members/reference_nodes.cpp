#include "blueprint/members/reference_nodes.h"

#include "blueprint/core/type_queries.h"
#include "blueprint/utility/blue_utility.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kBlueprintRefPath = "bluecore.reference.blueprint_ref";

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

// A stored member of a reference node: one of the names, bound to its field.
bool GetField(std::string_view name,
              std::initializer_list<std::pair<std::string_view, const value::Value*>> fields,
              value::Value& out) {
  for (const auto& [field, value] : fields)
    if (name == field) {
      out = *value;
      return true;
    }
  return false;
}

bool SetField(std::string_view name, std::initializer_list<std::pair<std::string_view, value::Value*>> fields,
              const value::Value& value) {
  for (const auto& [field, slot] : fields)
    if (name == field) {
      *slot = value;
      return true;
    }
  return false;
}

}  // namespace

const PinInfoMap& ReferenceNode::PinInfos(std::int64_t pinType) const {
  if (pinType == blueprint_defined::PIN_DATA_OUTPUT) return own_.Of(pinType);
  return BlueNode::PinInfos(pinType);
}

void ReferenceNode::BuildOutput() {
  own_.Of(blueprint_defined::PIN_DATA_OUTPUT)[1] =
      MakePinInfo(blueprint_defined::PIN_DATA_OUTPUT, 1, OutputType(), "ref", "");
}

void BlueNodeRef::_OnConstruct(const value::Values& args) {
  refNode = value::Arg(args, 0);
  BuildOutput();
}

value::Value BlueNodeRef::OutputType() const {
  return NativeTypeValue(tamrixcore::Node::Type());
}

bool BlueNodeRef::GetBound(std::string_view name, value::Value& out) const {
  return GetField(name, {{"refNode", &refNode}}, out) || BlueNode::GetBound(name, out);
}

bool BlueNodeRef::SetBound(std::string_view name, const value::Value& value) {
  return SetField(name, {{"refNode", &refNode}}, value) || BlueNode::SetBound(name, value);
}

void BlueCompRef::_OnConstruct(const value::Values& args) {
  comp = value::Arg(args, 0);
  BuildOutput();
}

void BlueCompRef::_OnBeginCreateEd(const value::Values& args) {
  if (!args.empty()) _OnConstruct(args);  // the editor form; the constructor form was made with its object
}

bool BlueCompRef::AnswersBlueprint() const {
  return cls().nodeName == "Blueprint Reference";
}

value::Value BlueCompRef::GetRef() const {
  return AnswersBlueprint() ? BlueUtility::GetIns(comp) : comp;
}

value::Value BlueCompRef::OutputType() const {
  return value::Value(AnswersBlueprint() ? Types().BlueprintType : Types().ComponentType);
}

bool BlueCompRef::GetBound(std::string_view name, value::Value& out) const {
  return GetField(name, {{"comp", &comp}}, out) || BlueNode::GetBound(name, out);
}

bool BlueCompRef::SetBound(std::string_view name, const value::Value& value) {
  return SetField(name, {{"comp", &comp}}, value) || BlueNode::SetBound(name, value);
}

bool ComponentContentRef::IsPostEffect() const {
  return cls().nodeName == "Camera Post Effect";
}

void ComponentContentRef::_OnConstruct(const value::Values& args) {
  comp = value::Arg(args, 0);
  (IsPostEffect() ? postEffectIdx : ins) = value::Arg(args, 1);
  compName = value::Arg(args, IsPostEffect() ? 2 : 1);
  _OnDeserialize();
}

void ComponentContentRef::_OnDeserialize() {
  BuildOutput();
  postEffect_ = {};
  if (!IsPostEffect()) return;
  auto camera = comp.asHandleOf<tamrixcore::CameraComponent>();
  const std::int64_t index = postEffectIdx.asInteger().value_or(0);
  if (camera && index >= 1 && static_cast<size_t>(index) <= camera->PostEffects().size())
    postEffect_ = value::Value(camera->PostEffects()[static_cast<size_t>(index - 1)]);
}

value::Value ComponentContentRef::GetRef() const {
  if (IsPostEffect()) return postEffect_;
  if (auto script = comp.asHandleOf<tamrixcore::ScriptComponent>()) return script->Instances()->rawget(ins);
  const value::Value all = comp.isTable() ? comp.asTable()->get("Instances") : value::Value();
  const value::Table* table = all.tablePointer();
  return table ? table->rawget(ins) : value::Value();
}

value::Value ComponentContentRef::OutputType() const {
  return value::Value(IsPostEffect() ? Types().CameraPostEffectRefType : Types().ScriptInsRefType);
}

bool ComponentContentRef::GetBound(std::string_view name, value::Value& out) const {
  return GetField(
             name,
             {{"comp", &comp}, {"ins", &ins}, {"postEffectIdx", &postEffectIdx}, {"compName", &compName}},
             out) ||
         BlueNode::GetBound(name, out);
}

bool ComponentContentRef::SetBound(std::string_view name, const value::Value& value) {
  return SetField(
             name,
             {{"comp", &comp}, {"ins", &ins}, {"postEffectIdx", &postEffectIdx}, {"compName", &compName}},
             value) ||
         BlueNode::SetBound(name, value);
}

namespace {

template <class T>
void RegisterReference(BlueNodeClasses& classes, std::string_view path, std::string name, std::int64_t type) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  cls->nodeName = std::move(name);
  cls->nodeType = type;
  classes.Register(path, cls);
}

}  // namespace

void RegisterReferenceNodes(BlueNodeClasses& classes) {
  RegisterReference<BlueNodeRef>(classes, "bluecore.reference.blue_node_ref", "Node Reference",
                                 blueprint_defined::REF_NODE);
  RegisterReference<BlueCompRef>(classes, "bluecore.reference.blue_comp_ref", "Component Reference",
                                 blueprint_defined::COMPONENT_NODE);
  RegisterReference<BlueCompRef>(classes, kBlueprintRefPath, "Blueprint Reference",
                                 blueprint_defined::COMPONENT_NODE);
  RegisterReference<ComponentContentRef>(classes, "bluecore.reference.blue_scriptcomp_ins_ref",
                                         "Script Instance", blueprint_defined::COMPONENT_CONTENT_NODE);
  RegisterReference<ComponentContentRef>(classes, "bluecore.reference.blue_camera_posteffect_ref",
                                         "Camera Post Effect", blueprint_defined::COMPONENT_CONTENT_NODE);
}

}  // namespace glimmora::blueprint
