/*
 * Gives graph nodes an output that answers a component or a scene node, and registers the
 * reference classes. A node receives its target in _OnConstruct; _OnCreateWithEditor then checks
 * it, looks up its type and describes output 1. After a load BlueCompRef finds its type again from
 * the stored type name. The editor update compiles first and refreshes the shown name only while
 * the target is there, and a missing target leaves its message in compileResult.
 */
#include "blueprint/members/reference_nodes.h"

#include "blueprint/core/editor_mode.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/reference_support.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/rtti_manager.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {

// Builds the copy through this node's own class, so a derived node yields its own kind. The
// arguments go in before EditorCreate, so that the copy already holds its target when it is
// created. A node without a graph cannot be copied and gives null.
BlueNodePtr ReferenceNode::_OnDuplicate() {
  std::shared_ptr<BluePrint> graph = GetGraph();
  if (!graph) return nullptr;
  BlueNodePtr copy = cls().New(graph);
  copy->_OnConstruct(GetNewArgs());
  copy->luaPath = luaPath;
  copy->EditorCreate();
  return copy;
}

void ReferenceNode::SetOutput(const value::Value& rtti, const std::string& name, const std::string& tips) {
  std::shared_ptr<BluePinInfo> info = OwnInfo(blueprint_defined::PIN_DATA_OUTPUT, 1);
  if (!info) return;
  PinInfoPtr pin = info->Alias();
  // An absent type leaves the pin's present type alone, while the name and hint below are
  // overwritten in either case.
  if (!rtti.isAbsent()) pin->rtti = rtti;
  pin->name = name;
  pin->tips = tips;
}

// Returns false so that a compile method can store its message and fail in one expression.
bool ReferenceNode::Fail(const std::string& message) {
  compileResult = message;
  return false;
}

// BlueCompRef

std::string BlueCompRef::DisplayName() const {
  // Two lines of text: a component whose type name is "Light" on a node named "Lamp" shows as
  // "Light", then "node: Lamp". Without a host node the second line ends after "node: ".
  return core::GetTypeNameText(comp) + "\nnode: " + references::HostNodeName(comp);
}

void BlueCompRef::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  // Both checks raise before output 1 is touched, so a node that fails here never gets a
  // half-written description.
  if (value::isNil(comp)) throw value::Error("[BlueCompRef] comp is nil");
  rtti = OwnRuntime().Get<core::RttiManager>().GetRttiByName(core::GetTypeName(comp));
  if (rtti.isAbsent()) throw value::Error("[BlueCompRef] rtti not found");
  // The type name is what gets stored; rtti itself is not, and _OnDeserialize needs this name to
  // find it again.
  rttiName = core::GetTypeName(comp);
  if (IsEditorMode()) core::LOG("[BlueCompRef] rttiName = " + value::ToText(rttiName));
  compName = value::Value(DisplayName());
  const std::string shown = value::ToText(compName);
  // The name holds a line break, so the hint runs over two lines as well.
  SetOutput(rtti, shown, "Reference of " + shown);
  core::LOG("[BlueCompRef] compName " + shown);
  core::LOG("[BlueCompRef] rtti  " + value::ToText(rttiName));
}

void BlueCompRef::_OnDeserialize() {
  BlueDynamicNode::_OnDeserialize();
  // Looks the type up by the stored name and not through comp, so the result does not depend on
  // the component having been found.
  rtti = OwnRuntime().Get<core::RttiManager>().GetRttiByName(rttiName);
  if (IsEditorMode()) core::LOG("[BlueCompRef] rttiName = " + value::ToText(rttiName));
}

void BlueCompRef::_OnDeserializePost() {
  // The rest only logs. A nil target raises nothing at load, so the node stays in its graph and
  // the loss shows when it compiles.
  if (!IsEditorMode()) return;
  if (value::isNil(comp))
    core::WARNING("[_OnDeserializePost] self.comp is nil");
  else
    core::LOG("BlueCompRef rtti/2 " + core::GetTypeNameText(comp));
}

bool BlueCompRef::_OnCompile() {
  // Cleared first, so that a message from an earlier failure does not outlive the return of the
  // component.
  compileResult.reset();
  // The message is also what the per-draw update sets, so a compile outside the editor tells it too.
  return value::isNil(comp) ? Fail("component is lost") : true;
}

void BlueCompRef::_OnUpdateByEditor() {
  if (!Compile()) {
    compileResult = "component is lost";
    return;
  }
  // Read afresh on each successful update, so renaming the host node changes both the stored text
  // and the pin's name.
  compName = value::Value(DisplayName());
  if (auto info = OwnInfo(blueprint_defined::PIN_DATA_OUTPUT, 1)) info->Alias()->name = DisplayName();
}

// These names are the keys GetBound and SetBound match, and they agree with the members stored for
// "ref_component" in RegisterReferenceNodes; a new stored member belongs in both places. The rtti
// field is left out because it is looked up after a load.
const references::BoundFields<BlueCompRef> BlueCompRef::kBoundFields = {
    {"comp", &BlueCompRef::comp}, {"rttiName", &BlueCompRef::rttiName}, {"compName", &BlueCompRef::compName}};

// BlueNodeRef

void BlueNodeRef::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  if (value::isNil(refNode)) throw value::Error("[BlueNodeRef] node is nil");
  // Starts as the target's type name, which is also the key for the lookup below.
  // _OnUpdateByEditor later replaces it with the scene node's own name, so from then on it no
  // longer serves as a type key.
  nodeName = core::GetTypeName(refNode);
  const std::string shown = value::ToText(nodeName);
  // Unlike in BlueCompRef, a type that is not found raises nothing: SetOutput then keeps the type
  // the pin already has.
  const value::Value type = OwnRuntime().Get<core::RttiManager>().GetRttiByName(nodeName);
  SetOutput(type, shown, "Reference of " + shown);
  core::LOG("[BlueNodeRef] nodeName " + shown);
}

void BlueNodeRef::_OnDeserializePost() {
  if (!IsEditorMode()) return;
  if (value::isNil(refNode))
    core::WARNING("[_OnDeserializePost] self.refNode is nil");
  else
    core::LOG("BlueNodeRef rtti/2 " + core::GetTypeNameText(refNode));
}

bool BlueNodeRef::_OnCompile() {
  // As in BlueCompRef, an old message is dropped before the target is looked at again.
  compileResult.reset();
  return value::isNil(refNode) ? Fail("node is lost") : true;
}

void BlueNodeRef::_OnUpdateByEditor() {
  if (!Compile()) return;
  auto node = refNode.asHandleOf<tamrixcore::Node>();
  // A target that is not nil may still yield no scene node handle; the last known name is then
  // kept.
  if (!node) return;
  nodeName = value::Value(node->GetName());
  if (auto info = OwnInfo(blueprint_defined::PIN_DATA_OUTPUT, 1)) info->Alias()->name = node->GetName();
}

// Must agree with the members stored for "ref_node" below.
const references::BoundFields<BlueNodeRef> BlueNodeRef::kBoundFields = {{"refNode", &BlueNodeRef::refNode},
                                                                        {"nodeName", &BlueNodeRef::nodeName}};

// Registration

namespace {

constexpr const char* kPrefix = "bluecore.reference.";

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

// Wraps a native type in the reference type, so that the member is declared as a reference to such
// an object and not as a plain value.
value::Value Reference(const value::Value& type) {
  return value::Value(core::Construct(Types().ReferenceType, {type}));
}

template <class T>
BlueNodeClassPtr Define(std::string_view name, std::int64_t type, const value::ClassPtr& base) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>(std::nullopt, base);
  cls->nodeName = std::string(name);
  cls->nodeType = type;
  return cls;
}

// Declares the stored members on the class record, passing over a name its "__typeinfos" table
// already lists, so nothing is declared twice. With no such table yet, each member is registered.
// An empty descriptor declares a member without a type.
void Store(const BlueNodeClassPtr& cls,
           std::initializer_list<std::pair<std::string_view, value::Value>> members) {
  const value::TablePtr declared = cls->record()->rawget("__typeinfos").asTable();
  for (const auto& [name, descriptor] : members)
    if (!declared || declared->rawget(name).isAbsent()) core::MemberRegister(cls->record(), name, descriptor);
}

}  // namespace

// Each class goes through the same steps: define it, declare its stored members, describe output 1
// and only then register it under its path, so that it is complete when it enters the registry.
void RegisterReferenceNodes(BlueNodeClasses& classes) {
  const value::ClassPtr dynamic = BlueDynamicNode::BaseRecord();
  const value::Value light = NativeTypeValue(tamrixcore::LightComponent::Type());
  const value::Value node = NativeTypeValue(tamrixcore::Node::Type());
  const value::Value component = NativeTypeValue(tamrixcore::IComponent::Type());

  BlueNodeClassPtr comp = Define<BlueCompRef>("ref_component", blueprint_defined::COMPONENT_NODE, dynamic);
  Store(comp, {{"comp", Reference(light)}, {"rttiName", {}}, {"compName", {}}});
  // The light type is only the starting point: _OnCreateWithEditor replaces it with the type of
  // the actual component.
  comp->RegisterOutput(1, light, "component", "reference of component");
  classes.Register(std::string(kPrefix) + "blue_comp_ref", comp);

  BlueNodeClassPtr ref = Define<BlueNodeRef>("ref_node", blueprint_defined::REF_NODE, dynamic);
  Store(ref, {{"refNode", Reference(node)}, {"nodeName", {}}});
  // This type stays in force when the lookup of the target's own type finds nothing.
  ref->RegisterOutput(1, node, "node", "reference of node");
  classes.Register(std::string(kPrefix) + "blue_node_ref", ref);

  BlueNodeClassPtr script = Define<BlueScriptCompInsRef>(blueprint_defined::COMPONENT_CONTENT::SCRIPT_INS,
                                                         blueprint_defined::COMPONENT_CONTENT_NODE, dynamic);
  // The component alone does not identify the target, so the instance key is stored beside it; the
  // camera effect below stores a position for the same reason.
  Store(script, {{"comp", Reference(component)}, {"compName", {}}, {"ins", {}}});
  script->RegisterOutput(1, value::Value(Types().ScriptInsRefType), "instance",
                         "instance of script component");
  classes.Register(std::string(kPrefix) + "blue_scriptcomp_ins_ref", script);

  BlueNodeClassPtr effect =
      Define<BlueCameraPostEffectRef>(blueprint_defined::COMPONENT_CONTENT::CAMERA_POSTEFFECT,
                                      blueprint_defined::COMPONENT_CONTENT_NODE, dynamic);
  Store(effect, {{"comp", Reference(component)}, {"compName", {}}, {"postEffectIdx", {}}});
  effect->RegisterOutput(1, value::Value(Types().CameraPostEffectRefType), "postEffect",
                         "postEffect of CameraComponent");
  classes.Register(std::string(kPrefix) + "blue_camera_posteffect_ref", effect);

  // Built on the other dynamic base because its output description is not stored with the node but
  // set up again after a load.
  BlueNodeClassPtr blue = Define<BlueprintRef>("ref blueprint", blueprint_defined::REF_BLUEPRINT,
                                               BlueDynamicNoDesNode::BaseRecord());
  Store(blue, {{"refComp", Reference(component)}});
  // Matches the class itself, where IsAllowDuplicate answers false and _OnDuplicate gives null.
  blue->allowDuplicate = false;
  // The invalid type stands in until a component and its blueprint are both there to set the
  // output up.
  blue->RegisterOutput(1, Types().BlueprintType->get("INVALID_BLUEPRINT_TYPE"), "blueprint",
                       "reference of blueprint");
  classes.Register(std::string(kPrefix) + "blueprint_ref", blue);
}

}  // namespace glimmora::blueprint
