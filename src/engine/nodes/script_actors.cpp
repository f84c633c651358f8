#include "engine/nodes/script_actors.h"

#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "core/nodes/native_node_access.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/nodes/node_lifecycle.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/tamrixcore/value_convert.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Arg;
using value::Value;
using value::Values;

namespace {

NodePtr NativeOf(const core::ActorNode& actor) {
  auto node = std::dynamic_pointer_cast<Node>(actor.GetNativeNode());
  return node && !node->isReleased() ? node : nullptr;
}

// The owned node: the scene's new plain node, or a standalone engine node without a scene.
NodePtr MakeNode(const Value& sceneArg) {
  auto scene = sceneArg.asHandleOf<Scene>();
  if (scene && !scene->isReleased()) return scene->CreateNode(CT_NODE);
  return std::make_shared<Node>(CT_NODE, nullptr);
}

template <class T>
void Op(const value::ClassPtr& cls, const char* name, std::function<Values(T&, const Values&)> body) {
  cls->def(name, [body](const Values& args) -> Values {
    auto self = std::dynamic_pointer_cast<T>(Arg(args, 0).asTable());
    return self ? body(*self, args) : Values{};
  });
}

void CommonOperations(const value::ClassPtr& cls) {
  Op<core::ActorNode>(cls, "CreateComponent", [](core::ActorNode& a, const Values& args) -> Values {
    NodePtr node = NativeOf(a);
    const auto type = Arg(args, 1).asInteger();
    if (!node || !type) return {Value()};
    ComponentPtr c = node->CreateComponent(static_cast<ComponentType>(*type));
    return {c ? Value(c) : Value()};
  });
  Op<core::ActorNode>(cls, "GetComponent", [](core::ActorNode& a, const Values& args) -> Values {
    NodePtr node = NativeOf(a);
    const auto type = Arg(args, 1).asInteger();
    if (!node || !type) return {Value()};
    ComponentPtr c = node->GetComponent(static_cast<ComponentType>(*type));
    return {c ? Value(c) : Value()};
  });
  Op<core::ActorNode>(cls, "OnSerializeFinished", [](core::ActorNode& a, const Values&) -> Values {
    if (NodePtr node = NativeOf(a))
      for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents()))
        RunComponentHook(ComponentHookKind::SaveFinished, c);
    return {};
  });
}

// The filler of both actors.
void FillActor(const Value& object, const Value& attributes, const Value& nodes) {
  auto actor = std::dynamic_pointer_cast<core::ActorNode>(object.asTable());
  if (!actor) return;
  AttachStoredChildNodes(*actor, attributes);
  value::TablePtr list = nodes.asTable();
  if (!list) return;
  // The node reader lists a version-2 native node at the front, and the loader finishes it there:
  // the actor's pass of this load does not finish it again.
  if (NodePtr node = NativeOf(*actor)) {
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      if (list->at(i).asHandle() == node) {
        ListedBesideActor(node);
        break;
      }
    }
  }
  list->push(object);
}

value::ClassPtr MakeGenericNode() {
  value::ClassPtr cls = core::DefineClass<GenericNode>(
      core::ActorNode::Class(), "GenericNode", [](GenericNode& self, const Values& args) {
        NodePtr node = MakeNode(Arg(args, 0));
        self.rawset("node", Value(node));
        auto transform = std::dynamic_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM));
        if (transform) transform->SetLocalPosition(maths::vector3(0.0f));
        self.rawset("_trans", transform ? Value(transform) : Value());
        self.rawset("_version", value::Int(1));
      });
  core::MemberRegister(cls, "node");
  core::MemberRegister(cls, "_version");
  CommonOperations(cls);
  Op<GenericNode>(cls, "SetLocalRotation", [](GenericNode& g, const Values& args) -> Values {
    auto transform = g.rawget("_trans").asHandleOf<TransformComponent>();
    auto q = ToQuaternion(Arg(args, 1));
    if (transform && !transform->isReleased() && q) transform->SetLocalRotation(*q);
    return {};
  });
  Op<GenericNode>(cls, "SetLayer", [](GenericNode& g, const Values& args) -> Values {
    NodePtr node = NativeOf(g);
    auto mask = ToLayerMask(Arg(args, 1));
    if (node && mask) node->SetLayer(*mask);
    return {};
  });
  Op<GenericNode>(cls, "Update", [](GenericNode& g, const Values& args) -> Values {
    NodePtr node = NativeOf(g);
    if (!node) return {};
    const Value def = value::Num(Arg(args, 1).asNumber().value_or(0.0));
    for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents())) {
      if (c->isReleased()) continue;
      if (HasOperation(Value(c), "Update")) CallOperation(Value(c), "Update", {def});
      if (value::TablePtr instances = InstancesOf(c)) {
        std::vector<Value> list;
        for (const auto& [key, instance] : *instances) list.push_back(instance);
        for (const Value& instance : list) CallInstance(instance, "Update", {def});
      }
    }
    return {};
  });
  Op<GenericNode>(cls, "OnDeserializeFinished", [](GenericNode& g, const Values&) -> Values {
    NodePtr node = NativeOf(g);
    if (!TakeListedBesideActor(node)) FinishComponents(node, true);
    return {};
  });
  return cls;
}

value::ClassPtr MakeJointNode() {
  value::ClassPtr cls = core::DefineClass<JointNode>(
      core::ActorNode::Class(), "JointNode", [](JointNode& self, const Values& args) {
        NodePtr node = MakeNode(Arg(args, 0));
        self.rawset("node", Value(node));
        core::SetNativeScript(node, std::static_pointer_cast<value::Table>(self.shared_from_this()));
        ComponentPtr joint = node->CreateComponent(CT_TRANSFORM_MARTIX);
        self.rawset("skeletonJoint", joint ? Value(joint) : Value());
      });
  core::MemberRegister(cls, "node");
  CommonOperations(cls);
  Op<JointNode>(cls, "OnSerializeStarted", [](JointNode& j, const Values&) -> Values {
    if (NodePtr node = NativeOf(j))
      for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents()))
        RunComponentHook(ComponentHookKind::SaveStarted, c);
    return {};
  });
  Op<JointNode>(cls, "OnDeserializeFinished", [](JointNode& j, const Values&) -> Values {
    NodePtr node = NativeOf(j);
    if (!TakeListedBesideActor(node)) FinishComponents(node, false);
    return {};
  });
  return cls;
}

}  // namespace

void AttachStoredChildNodes(core::ActorNode& actor, const Value& attributes) {
  const value::Table* map = attributes.tablePointer();
  if (!map) return;
  for (const auto& [key, value] : *map) {
    const std::string* name = key.asString();
    const value::Table* children = value.tablePointer();
    if (!name || name->find("ChildNodes") == std::string::npos || !children) continue;
    for (const auto& [childKey, child] : *children) actor.AttachNode(child);
  }
}

const value::ClassPtr& GenericNode::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeGenericNode(); });
}

const value::ClassPtr& JointNode::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(&key, [] { return MakeJointNode(); });
}

void InstallScriptActors() {
  static const char installed = 0;
  if (!runtime::Current().Once(&installed)) return;
  GenericNode::Class();
  JointNode::Class();
  auto& system = runtime::Current().Get<core::bundle::BundleSystem>();
  system.OnDeserialize("GenericNode", FillActor);
  system.OnDeserialize("JointNode", FillActor);
  LayerModuleMembers().GenericNode = [] { return Value(GenericNode::Class()); };
}

}  // namespace glimmora::engine
