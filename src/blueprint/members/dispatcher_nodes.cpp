/*
 * Creates, checks and runs the nodes that add, remove or clear custom events on a dispatcher of a
 * target blueprint. Setup rebuilds the data pins from the two stored ids, both on creation and
 * after a load. In the editor it also looks up the dispatcher's declaration and registers the node
 * with it, so that later renames and deletions reach the node. A failed lookup is kept in
 * failReason_, which the compile step reports. At run time _OnUpdate resolves the dispatcher by
 * uid on each target and Apply carries out the action that the subclass names.
 */
#include "blueprint/members/dispatcher_nodes.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/call_targets.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/member_declarations.h"
#include "core/logging.h"
#include "core/types/pins/delegate_type.h"
#include "core/types/script_types.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"

namespace glimmora::blueprint {
namespace {

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}

BlueRtti& Registry(const BlueNode& node) {
  return node.OwnRuntime().Get<BlueRtti>();
}

}  // namespace

// The data pins depend on the class and dispatcher this node was made for, so they are answered
// from the node's own maps. Other pin types, such as the exec pins registered on the class, go to
// the base.
const PinInfoMap& DispatcherBindingNode::PinInfos(std::int64_t pinType) const {
  if (pinType == blueprint_defined::PIN_DATA_INPUT || pinType == blueprint_defined::PIN_DATA_OUTPUT)
    return own_.Of(pinType);
  return BlueNode::PinInfos(pinType);
}

std::string DispatcherBindingNode::NamePrefix() const {
  switch (GetAction()) {
    case Action::Bind:
      return "Bind Event ";
    case Action::Unbind:
      return "Unbind Event ";
    default:
      return "Unbind All Events From ";
  }
}

// An absent argument becomes an empty class id or dispatcher id 0. Setup must come after both are
// stored, because it derives the pins and the name from them.
void DispatcherBindingNode::_OnBeginCreateEd(const value::Values& args) {
  std::optional<std::string> classId;  // (classId, dispId)
  std::optional<std::int64_t> dispId;
  value::Unpack(args, classId, dispId);
  _clsId = classId.value_or(std::string());
  _dispId = dispId.value_or(0);
  Setup();
}

void DispatcherBindingNode::_OnDeserializePost() {
  Setup();
}

// The maps and the fail reason are emptied first, so a second run leaves no pin or error of an
// earlier one. For instance, the UnbindAll action fills only input 1, and nothing else would
// remove an old input 2.
void DispatcherBindingNode::Setup() {
  own_.Of(blueprint_defined::PIN_DATA_INPUT).clear();
  own_.Of(blueprint_defined::PIN_DATA_OUTPUT).clear();
  failReason_.reset();
  value::Value targetType, eventType;
  if (IsEditorMode()) {
    SetupInEditor(targetType, eventType);
  } else {
    // Outside the editor no declaration is looked up, so the name is a fixed text and the event
    // pin takes the default delegate type. Only the target type still comes from the class id.
    nodeName = GetAction() == Action::Bind     ? "Bind Event default"
               : GetAction() == Action::Unbind ? "UnBind Event default"
                                               : "Unbind All Events From default";
    targetType = Registry(*this).GetRttiByClsId(value::Value(_clsId));
    eventType = Types().EventDelegateType->get("DEFAULT_DELEGATE_TYPE");
  }
  // Reached with an absent type when the class is gone, or when the registry has no type for the
  // id. The placeholder type lets input 1 be registered all the same.
  if (targetType.isAbsent()) targetType = Types().BlueprintType->get("INVALID_BLUEPRINT_TYPE");
  RegisterDataPins(targetType, eventType);
}

// Null when the class has nothing under _dispId or when what it has is not a DispatcherInfo. Both
// callers treat null as a deleted dispatcher.
std::shared_ptr<DispatcherInfo> DispatcherBindingNode::DeclarationIn(const ClassInfo& cls) const {
  return std::dynamic_pointer_cast<DispatcherInfo>(cls.GetEventDispatcher(_dispId).asTable());
}

// Fills the two pin types and, on failure, failReason_. With the class gone targetType stays
// absent and Setup replaces it; with only the dispatcher gone the target keeps its real type.
void DispatcherBindingNode::SetupInEditor(value::Value& targetType, value::Value& eventType) {
  std::shared_ptr<DispatcherInfo> declaration;
  if (std::shared_ptr<ClassInfo> cls = Registry(*this).GetClassesByIdEd(_clsId)) {
    targetType = Registry(*this).GetRttiByClsId(value::Value(_clsId));
    declaration = DeclarationIn(*cls);
    if (!declaration) failReason_ = "Dispatcher is deleted";
  } else {
    failReason_ = "Class is deleted";
  }
  // Assigned even when the lookup failed, so the node doesn't go on following a declaration from
  // an earlier setup. The member is a weak pointer and doesn't keep the declaration alive.
  declaration_ = declaration;
  if (!declaration) {
    nodeName = GetAction() == Action::Bind     ? "Bind Event n/a"
               : GetAction() == Action::Unbind ? "UnBind Event n/a"
                                               : "Unbind All Events From n/a";
    // The event pin gets a delegate type with an empty parameter list, so the node still has its
    // pins while failReason_ makes the compile fail.
    eventType =
        value::Value(core::types::pins::MakeDelegateType(Types().EventDelegateType, value::Table::Make()));
    return;
  }
  nodeName = NamePrefix() + declaration->GetName();
  eventType = value::Value(
      core::types::pins::MakeDelegateType(Types().EventDelegateType, declaration->GetInputInfo()));
  // Registers the node as a listener; NameChanged and ToBeDeletedEd are the listener methods it
  // overrides. shared_from_this requires that the node is already owned by a shared pointer at
  // this point.
  declaration->AddRefactor(std::static_pointer_cast<DispatcherBindingNode>(shared_from_this()));
}

// Input 1 defaults to the self marker, which stands for the node's own blueprint. Input 2 is left
// out for UnbindAll, which needs no event; the keys 1 and 2 are the ones _OnUpdate reads.
void DispatcherBindingNode::RegisterDataPins(const value::Value& targetType, const value::Value& eventType) {
  own_.Of(blueprint_defined::PIN_DATA_INPUT)[1] =
      MakePinInfo(blueprint_defined::PIN_DATA_INPUT, 1, targetType, "Target", "Target",
                  value::Value(OwnRuntime().Get<BlueMarkers>().BlueprintSelf()));
  if (GetAction() == Action::UnbindAll) return;
  own_.Of(blueprint_defined::PIN_DATA_INPUT)[2] =
      MakePinInfo(blueprint_defined::PIN_DATA_INPUT, 2, eventType, "Event", "Event");
}

// A reason left by Setup or ToBeDeletedEd stops the compile and becomes the message shown for the
// node.
bool DispatcherBindingNode::_OnCompile() {
  if (!failReason_) return true;
  compileResult = *failReason_;
  return false;
}

// Without a fail reason the existing compileResult is left untouched.
void DispatcherBindingNode::_OnUpdateByEditor() {
  if (failReason_) compileResult = *failReason_;
}

// Only the target may be a list, since _OnUpdate applies the action to each blueprint it is given.
// The event input stays a single link.
bool DispatcherBindingNode::IsInputArrayCompatible(const PinInfo& info) const {
  return info.pinType == blueprint_defined::PIN_DATA_INPUT && info.argId == 1;
}

// The cast gives null for an unlinked event and for a node that is not a custom event, and that
// null is handed on for Bind and Unbind. UnbindAll does not look at the event.
void DispatcherBindingNode::Apply(BlueEventDispatcher& dispatcher,
                                  const std::shared_ptr<BlueNode>& event) const {
  auto custom = std::dynamic_pointer_cast<CustomEventNode>(event);
  switch (GetAction()) {
    case Action::Bind:
      dispatcher.AddDelegate(custom);
      break;
    case Action::Unbind:
      dispatcher.RemoveDelegate(custom);
      break;
    default:
      dispatcher.RemoveAllDelegate();
  }
}

// The event is not read from args: it is the node linked to input 2, taken from dependInputs. If
// that input is linked to custom event node N, N itself is bound. The result is empty because the
// node has no data outputs.
value::Values DispatcherBindingNode::_OnUpdate(const value::Values& args) {
  const value::Value& target = InputAt(args, 1);
  auto linked = dependInputs.find(2);
  const BlueNodePtr event = linked == dependInputs.end() ? nullptr : linked->second.first;
  ForEachTargetBlueprint(target, [&](BluePrint& blueprint) {
    // A target without a dispatcher under this uid is passed over, and the remaining targets are
    // still handled.
    if (BlueEventDispatcherPtr dispatcher = blueprint.GetEventDispatcherByUid(_dispId))
      Apply(*dispatcher, event);
  });
  return {};
}

// Called by the declaration on a rename. A Bind node whose dispatcher becomes "OnHit" is then
// shown as "Bind Event OnHit".
void DispatcherBindingNode::NameChanged(const std::string& /*oldName*/, const std::string& newName) {
  nodeName = NamePrefix() + newName;
}

// Only records the reason; the pins and the name stay until the next Setup. The declaration is
// locked to get its name for the message, which is left blank if it has already expired.
void DispatcherBindingNode::ToBeDeletedEd() {
  const std::shared_ptr<DispatcherInfo> declaration = declaration_.lock();
  failReason_ = "dispatcher  " + (declaration ? declaration->GetName() : std::string()) + " is deleted";
}

// Takes the node off the declaration's listener list. The declaration is looked up again by id,
// and if the class or the dispatcher went first there is no list left to leave, so a warning is
// enough.
void DispatcherBindingNode::_OnDeleteEd() {
  std::shared_ptr<ClassInfo> cls = Registry(*this).GetClassesByIdEd(_clsId);
  const std::string ids = _clsId + " " + std::to_string(_dispId);
  if (!cls) {
    core::WARNING("Class deleted before " + ids);
    return;
  }
  std::shared_ptr<DispatcherInfo> declaration = DeclarationIn(*cls);
  if (!declaration) {
    core::WARNING("Dispatcher deleted before " + ids);
    return;
  }
  declaration->RemoveRefactor(std::static_pointer_cast<DispatcherBindingNode>(shared_from_this()));
}

// Follows a change of class id, and ignores changes that concern another class. The node leaves
// the old declaration before _clsId changes, then input 1 is adjusted in place to the new class
// type and the self default, without a full Setup.
void DispatcherBindingNode::ClsIdChgEd(const std::string& oldId, const std::string& newId) {
  if (_clsId != oldId) return;
  if (std::shared_ptr<DispatcherInfo> declaration = declaration_.lock())
    declaration->RemoveRefactor(std::static_pointer_cast<DispatcherBindingNode>(shared_from_this()));
  _clsId = newId;
  auto found = own_.Of(blueprint_defined::PIN_DATA_INPUT).find(1);
  if (found != own_.Of(blueprint_defined::PIN_DATA_INPUT).end()) {
    found->second->rtti = Registry(*this).GetRttiByClsId(value::Value(newId));
    found->second->defaultValue = value::Value(OwnRuntime().Get<BlueMarkers>().BlueprintSelf());
  }
}

// Serves the three stored members by name and leaves other names to the base. SetBound accepts the
// same three, so what is read here can be written back.
bool DispatcherBindingNode::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_clsId")
    out = value::Value(_clsId);
  else if (name == "_dispId")
    out = value::Int(_dispId);
  else if (name == "nodeName")
    out = value::Value(nodeName);
  else
    return BlueNode::GetBound(name, out);
  return true;
}

// A value of the wrong kind doesn't fail: the texts become empty and the id becomes 0. The pins
// are not rebuilt here; after a load _OnDeserializePost does that once the ids are in place.
bool DispatcherBindingNode::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_clsId")
    _clsId = value.asString() ? *value.asString() : std::string();
  else if (name == "_dispId")
    _dispId = value.asInteger().value_or(0);
  else if (name == "nodeName")
    nodeName = value.asString() ? *value.asString() : std::string();
  else
    return BlueNode::SetBound(name, value);
  return true;
}

namespace {

// Defines one node class for T and registers it under its path. The stored member names must be
// ones that GetBound and SetBound answer.
template <class T>
void RegisterBinding(BlueNodeClasses& classes, std::string_view path, std::string name) {
  BlueNodeClassPtr cls = BlueNodeClass::Define<T>();
  cls->nodeName = std::move(name);
  cls->nodeType = blueprint_defined::EVENT_DISPATCH_NODE;
  DeclareStoredMembers(cls->record(), {"_clsId", "_dispId", "nodeName"});
  cls->RegisterExecInput(1, "exec", "Execute");
  cls->RegisterExecOutput(1, "exec", "Execute");
  classes.Register(path, cls);
}

}  // namespace

// The two unbind classes share a display name, so the path is what tells them apart.
void RegisterDispatcherNodes(BlueNodeClasses& classes) {
  RegisterBinding<BindEventDispatcher>(classes, kBindDispatcherPath, "Bind Event Dispatcher");
  RegisterBinding<UnBindEventDispatcher>(classes, kUnbindDispatcherPath, "UnBind Event Dispatcher");
  RegisterBinding<UnBindEventDispatcher4All>(classes, kUnbindAllDispatcherPath, "UnBind Event Dispatcher");
}

}  // namespace glimmora::blueprint
