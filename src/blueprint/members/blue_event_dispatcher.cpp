/*
 * Edits a dispatcher's parameters and calls the events bound to it. Editing goes through the
 * parameter list, and listeners are told of each change by position so they can adjust their own
 * pins. At run time nodes enter and leave a weak set, and Dispatch walks a copy of it, raising
 * each event in the blueprint that holds the node. A dispatcher must go through EditorCreate or
 * _OnDeserialize first, since these build the signature from the list.
 */
#include "blueprint/members/blue_event_dispatcher.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/call_targets.h"
#include "blueprint/members/custom_event_node.h"
#include "core/members/member_register.h"
#include "core/script_class.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

// GetBound and SetBound handle exactly these three names, so the three places change together.
constexpr std::string_view kStored[] = {"_myName", "_myUid", "_inputInfoArray"};

// Calls the installed entry of a bound event in the blueprint that holds it.
void CallBoundEvent(CustomEventNode& node, const value::Value& arguments) {
  std::shared_ptr<BluePrint> blueprint = node.GetGraph();
  const std::optional<std::string> name = node.GetEventName();
  // A node whose blueprint is gone, or that has no event name, is passed over quietly so the
  // remaining events still run.
  if (blueprint && name) RaiseCustomEvent(*blueprint, *name, arguments);
}

}  // namespace

value::ClassPtr BlueEventDispatcher::Class() {
  return RegisteredOr("BlueEventDispatcher", [] {
    value::ClassPtr cls = core::DefineClass<BlueEventDispatcher>(core::ObjectClass(), "BlueEventDispatcher");
    for (std::string_view name : kStored) core::MemberRegister(cls, name);
    core::Describe<BlueEventDispatcher>(*cls)
        .Method("GetUid", [](const BlueEventDispatcher& self) { return value::Int(self.GetUid()); })
        .Method("_OnDeserialize", [](BlueEventDispatcher& self) { self._OnDeserialize(); });
    return cls;
  });
}

std::shared_ptr<BlueEventDispatcher> BlueEventDispatcher::Make(const std::shared_ptr<BluePrint>& owner) {
  auto dispatcher = core::ConstructAs<BlueEventDispatcher>(Class());
  // The owner is held weakly, so a dispatcher does not keep its blueprint alive; users of owner_
  // must lock it and handle null.
  dispatcher->owner_ = owner;
  return dispatcher;
}

std::shared_ptr<ParamOwner> BlueEventDispatcher::Self() {
  // The downcast comes first because ParamOwner is reached through the other base class, not
  // through value::Object. The object must already be held by a shared_ptr, so this cannot be used
  // from a constructor.
  return std::static_pointer_cast<BlueEventDispatcher>(shared_from_this());
}

void BlueEventDispatcher::EditorCreate(std::string name, std::int64_t uid) {
  _myName = std::move(name);
  _myUid = uid;
  _inputInfoArray = value::Table::Make();
  // Follows the list replacement, so the signature describes the new empty list. It also precedes
  // the class declaration step, which is handed this dispatcher.
  BuildSignature();
  if (std::shared_ptr<BluePrint> owner = owner_.lock(); owner && IsEditorMode())
    owner->OwnRuntime().Get<BlueRtti>().AppendEventDispatcherToClassInfo(value::Value(owner),
                                                                         value::Value(shared_from_this()));
  MarkCreated();
}

// Runs once the stored fields are in place: the signature is derived from the loaded list, and the
// loaded parameters are given this dispatcher as their owner.
void BlueEventDispatcher::_OnDeserialize() {
  BuildSignature();
  OwnParams(Self());
  MarkCreated();
}

std::int64_t BlueEventDispatcher::AddArgumentEd() {
  std::shared_ptr<BluePrint> owner = owner_.lock();
  if (!owner) throw value::Error("BlueEventDispatcher AddArgumentEd without a blueprint");
  // The new parameter's uid comes from the blueprint's own counter, which is why an owner is
  // required.
  BlueFunctionPinInfoPtr param = AppendNewParam(owner->_NextID(), Self());
  // Told after the append, so a listener that looks at the list finds the new parameter in it.
  Listeners().Tell([&](ParamListener& l) { l.EditorPinAdd(true, param); });
  return _inputInfoArray->length();
}

void BlueEventDispatcher::RemoveArgumentEd(std::int64_t position) {
  // Told before the removal, the reverse of AddArgumentEd, so the position still names the
  // parameter being deleted. Afterwards it would name the next one.
  Listeners().Tell([&](ParamListener& l) { l.EditorPinDelete(true, position); });
  RemoveListEntry(*_inputInfoArray, position);
}

void BlueEventDispatcher::ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property,
                                     const value::Value& value, bool input) {
  // A dispatcher has input parameters only, so a change to an output is a caller's error.
  if (!input) throw value::Error("BlueEventDispatcher input false");
  const std::int64_t position = PositionOrRaise(info, "BlueEventDispatcher ChangeInfo not its parameter");
  Listeners().Tell([&](ParamListener& l) { l.InfoChange(position, property, value, true); });
}

void BlueEventDispatcher::ToBeDeletedEd() {
  Listeners().Tell([](ParamListener& l) { l.ToBeDeletedEd(); });
}

void BlueEventDispatcher::AddDelegate(const std::shared_ptr<CustomEventNode>& node) {
  // The set orders by ownership, so binding the same node twice keeps one entry and it is called
  // once per dispatch.
  if (node) delegates_.insert(node);
}

void BlueEventDispatcher::RemoveDelegate(const std::shared_ptr<CustomEventNode>& node) {
  if (node) delegates_.erase(node);
}

void BlueEventDispatcher::Dispatch(const value::Values& args) {
  std::erase_if(delegates_, [](const std::weak_ptr<CustomEventNode>& held) { return held.expired(); });
  // A called event may bind or unbind nodes and so change the set, which would upset a walk over
  // the set itself. A node bound during the dispatch is not in this copy and waits for the next
  // one.
  const std::vector<std::weak_ptr<CustomEventNode>> bound(delegates_.begin(), delegates_.end());
  const value::Value arguments(value::Table::List(args));
  for (const std::weak_ptr<CustomEventNode>& held : bound) {
    if (!delegates_.contains(held)) continue;  // unbound by an event called before it
    // The locked pointer keeps the node alive through its own call, even if the event drops the
    // last other reference.
    if (std::shared_ptr<CustomEventNode> node = held.lock()) CallBoundEvent(*node, arguments);
  }
}

bool BlueEventDispatcher::GetBound(std::string_view name, value::Value& out) const {
  if (name == "_myName")
    out = value::Value(_myName);
  else if (name == "_myUid")
    out = value::Int(_myUid);
  else if (name == "_inputInfoArray")
    out = value::Value(_inputInfoArray);
  else
    return false;
  return true;
}

// A value that is not a table becomes an empty list, so the editing methods can dereference it.
// Setting the list does not rebuild the signature; _OnDeserialize does that afterwards.
bool BlueEventDispatcher::SetBound(std::string_view name, const value::Value& value) {
  if (name == "_myName")
    _myName = value.asString() ? *value.asString() : std::string();
  else if (name == "_myUid")
    _myUid = value.asInteger().value_or(0);
  else if (name == "_inputInfoArray")
    _inputInfoArray = value.asTable() ? value.asTable() : value::Table::Make();
  else
    return false;
  return true;
}

bool SignaturesMatch(const value::Value& a, const value::Value& b) {
  return core::types::TypeIsType(a, b);
}

}  // namespace glimmora::blueprint
