#include "core/nodes/actor_node.h"

#include "core/nodes/native_node_access.h"
#include "platform/corelib/actor.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

std::shared_ptr<ActorNode> Self(const Values& args) {
  return std::dynamic_pointer_cast<ActorNode>(Arg(args, 0).asTable());
}

// The native node of a wrapper argument; null for anything that is not a wrapper.
value::NativePtr WrappedNode(const Value& wrapper) {
  auto actor = std::dynamic_pointer_cast<ActorNode>(wrapper.asTable());
  return actor ? actor->GetNativeNode() : nullptr;
}

ClassPtr MakeClass() {
  ClassPtr cls = DefineClass<ActorNode>(ObjectClass(), "ActorNode", [](ActorNode& self, const Values& args) {
    const Value& name = Arg(args, 0);
    auto native = corelib::Actor::Make(name.isAbsent() ? std::string("Actor") : ToText(name));
    self.rawset("node", Value(native));
    SetNativeScript(native, std::static_pointer_cast<Table>(self.shared_from_this()));
  });
  auto op = [&cls](const char* name, auto body) {
    cls->def(name, [body](const Values& args) -> Values {
      if (auto self = Self(args)) return body(*self, args);
      return {};
    });
  };
  op("GetNativeNode", [](ActorNode& s, const Values&) -> Values { return {s.rawget("node")}; });
  op("SetNativeNode", [](ActorNode& s, const Values& a) -> Values {
    s.SetNativeNode(Arg(a, 1));
    return {};
  });
  op("GetName", [](ActorNode& s, const Values&) -> Values { return {s.GetName()}; });
  op("SetName", [](ActorNode& s, const Values& a) -> Values {
    s.SetName(Arg(a, 1));
    return {};
  });
  op("AttachNode", [](ActorNode& s, const Values& a) -> Values {
    s.AttachNode(Arg(a, 1));
    return {};
  });
  op("DetachNode", [](ActorNode& s, const Values& a) -> Values {
    s.DetachNode(Arg(a, 1));
    return {};
  });
  op("GetObjectID", [](ActorNode& s, const Values&) -> Values { return {s.GetObjectID()}; });
  op("GetComponentTypes", [](ActorNode& s, const Values&) -> Values { return {s.GetComponentTypes()}; });
  op("GetComponent", [](ActorNode& s, const Values& a) -> Values { return {s.GetComponent(Arg(a, 1))}; });
  op("GetStaticID", [](ActorNode& s, const Values&) -> Values { return {s.GetStaticID()}; });
  op("SetStaticID", [](ActorNode& s, const Values& a) -> Values {
    s.SetStaticID(Arg(a, 1));
    return {};
  });
  return cls;
}

}  // namespace

const ClassPtr& ActorNode::Class() {
  static const char key = 0;
  return runtime::Current().Local<ClassPtr>(&key, [] { return MakeClass(); });
}

namespace {
// The native node with its access, or (null, null) when there is none to forward to.
std::pair<value::NativePtr, const NativeNodeAccess*> Native(const ActorNode& self) {
  value::NativePtr node = self.GetNativeNode();
  if (!node || node->isReleased()) return {nullptr, nullptr};
  return {node, FindNativeNodeAccess(*node)};
}
}  // namespace

Value ActorNode::GetName() const {
  auto [node, access] = Native(*this);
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
  return node ? Value(node->GetStaticID()) : Value();
}

void ActorNode::SetStaticID(const Value& id) {
  if (value::NativePtr node = GetNativeNode()) node->SetStaticID(ToText(id));
}

}  // namespace glimmora::core
