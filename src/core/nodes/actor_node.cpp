/*
 * Connects a script object to one native node and forwards script calls to it. A call enters
 * through an operation of the class record, passes to the C++ method of the same name, and reads
 * the node from the field `node`. Most methods then fetch the functions bound for the node's type
 * and call the one they need; the static id is asked of the node directly. Where the node or the
 * needed function is lacking, a getter answers an absent value and a setter does nothing, so
 * script gets no error.
 */
#include "core/nodes/actor_node.h"

#include "core/nodes/native_node_access.h"
#include "core/script_class.h"
#include "platform/corelib/actor.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// The native node of a wrapper argument; null for anything that is not a wrapper.
value::NativePtr WrappedNode(const Value& wrapper) {
  // The cast gives null for a plain table as well as for a value that holds no table, so the
  // caller needs just one null test.
  auto actor = std::dynamic_pointer_cast<ActorNode>(wrapper.asTable());
  return actor ? actor->GetNativeNode() : nullptr;
}

// DefineClass has already put a no-op `new` on the record; the `new` described here takes its
// place, which is why it must come after.
ClassPtr MakeClass() {
  ClassPtr cls = DefineClass<ActorNode>(ObjectClass(), "ActorNode");
  Describe<ActorNode>(*cls)
      .Method("new",
              [](ActorNode& self, const Value& name) {
                auto native = corelib::Actor::Make(name.isAbsent() ? std::string("Actor") : ToText(name));
                self.rawset("node", Value(native));
                // The link holds both sides weakly, so it does not replace storing the node in the
                // field first. shared_from_this works because the class's factory makes the object
                // with make_shared.
                SetNativeScript(native, std::static_pointer_cast<Table>(self.shared_from_this()));
              })
      .Method("GetNativeNode", [](const ActorNode& s) { return s.rawget("node"); })
      .Method("SetNativeNode", [](ActorNode& s, const Value& node) { s.SetNativeNode(node); })
      .Method("GetName", [](ActorNode& s) { return s.GetName(); })
      .Method("SetName", [](ActorNode& s, const Value& name) { s.SetName(name); })
      .Method("AttachNode", [](ActorNode& s, const Value& node) { s.AttachNode(node); })
      .Method("DetachNode", [](ActorNode& s, const Value& node) { s.DetachNode(node); })
      .Method("GetObjectID", [](ActorNode& s) { return s.GetObjectID(); })
      .Method("GetComponentTypes", [](ActorNode& s) { return s.GetComponentTypes(); })
      .Method("GetComponent", [](ActorNode& s, const Value& type) { return s.GetComponent(type); })
      .Method("GetStaticID", [](ActorNode& s) { return s.GetStaticID(); })
      .Method("SetStaticID", [](ActorNode& s, const Value& id) { s.SetStaticID(id); });
  return cls;
}

}  // namespace

void DescribeActorNodeClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<ActorNode>(&MakeClass);
}

const ClassPtr& ActorNode::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<ActorNode>();
}

namespace {
// The native node with its access in the wrapper's own class table, or (null, null) when there is
// none to forward to.
std::pair<value::NativePtr, const NativeNodeAccess*> Native(const ActorNode& self) {
  // A released node is treated like a missing one, so no forwarding call touches it.
  value::NativePtr node = self.GetNativeNode();
  if (!node || node->isReleased()) return {nullptr, nullptr};
  // The node can be set while the access is null, when no type in its base chain has one bound. A
  // non-null access implies a non-null node, so callers test the access alone before they
  // dereference the node.
  return {node, FindNativeNodeAccess(value::ClassTableOf(self), *node)};
}
}  // namespace

Value ActorNode::GetName() const {
  auto [node, access] = Native(*this);
  // Both tests are needed: a module may bind an access with some functions left empty, and calling
  // an empty std::function throws.
  return access && access->getName ? Value(access->getName(*node)) : Value();
}

void ActorNode::SetName(const Value& name) {
  auto [node, access] = Native(*this);
  if (access && access->setName) access->setName(*node, ToText(name));
}

void ActorNode::AttachNode(const Value& wrapper) {
  if (wrapper.isHandle()) return;  // a raw native node: nothing happens
  auto [node, access] = Native(*this);
  value::NativePtr child = WrappedNode(wrapper);
  // `child` is null for a non-wrapper and also for a wrapper without a native node. The bool that
  // attach answers is not passed on to script.
  if (!access || !access->attach || !child) return;
  access->attach(*node, child);
}

void ActorNode::DetachNode(const Value& wrapper) {
  auto [node, access] = Native(*this);
  value::NativePtr child = WrappedNode(wrapper);
  if (!access || !access->detach || !child) return;
  access->detach(*node, child);
}

Value ActorNode::GetObjectID() const {
  auto [node, access] = Native(*this);
  return access && access->objectId ? access->objectId(*node) : Value();
}

Value ActorNode::GetComponentTypes() const {
  auto [node, access] = Native(*this);
  return access && access->componentTypes ? Value(access->componentTypes(*node)) : Value();
}

Value ActorNode::GetComponent(const Value& componentType) const {
  auto [node, access] = Native(*this);
  return access && access->component ? access->component(*node, componentType) : Value();
}

Value ActorNode::GetStaticID() const {
  value::NativePtr node = GetNativeNode();
  // Goes to the node itself and not through the access, so it also answers for a native type that
  // has no access bound.
  return node ? Value(node->GetStaticID()) : Value();
}

void ActorNode::SetStaticID(const Value& id) {
  if (value::NativePtr node = GetNativeNode()) node->SetStaticID(ToText(id));
}

}  // namespace glimmora::core
