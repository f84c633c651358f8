/*
 * Defines the script classes GenericNode and JointNode, whose instances each own one engine node,
 * and the fillers that restore them from a bundle. Constructing either makes the node through
 * MakeNode and stores it under `node`; later operations fetch it through NativeOf, which hides a
 * released node. On load, FillActor attaches the children, marks a native node that is listed
 * separately, and lists the actor. OnDeserializeFinished then takes that mark to decide whether
 * the components still need finishing. InstallScriptActors must describe the classes and register
 * the fillers once per runtime.
 */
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
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using value::Value;
using value::Values;

namespace {

// Gives null for a missing node, one of another type or a released one, so callers test only for
// null.
NodePtr NativeOf(const core::ActorNode& actor) {
  auto node = std::dynamic_pointer_cast<Node>(actor.GetNativeNode());
  return node && !node->isReleased() ? node : nullptr;
}

// The owned node: the scene's new plain node, or a standalone engine node without a scene.
NodePtr MakeNode(const Value& sceneArg) {
  auto scene = sceneArg.asHandleOf<Scene>();
  // A released scene is treated like no scene, and the node is then made standalone.
  if (scene && !scene->isReleased()) return scene->CreateNode(CT_NODE);
  return std::make_shared<Node>(CT_NODE, nullptr);
}

template <class T>
value::ClassBuilder<T> Operations(value::ClassTable& classes, const value::ClassPtr& cls) {
  return value::ClassBuilder<T>(classes, cls);
}

// Shared by CreateComponent and GetComponent, with create choosing between them. An argument that
// yields no component type gives null, and so does an actor without a live node.
ComponentPtr ComponentOf(core::ActorNode& a, std::optional<ComponentType> type, bool create) {
  NodePtr node = NativeOf(a);
  if (!node || !type) return nullptr;
  return create ? node->CreateComponent(*type) : node->GetComponent(*type);
}

void CommonOperations(value::ClassTable& classes, const value::ClassPtr& cls,
                      const core::bundle::BundleSystem& bundles) {
  Operations<core::ActorNode>(classes, cls)
      .Method("CreateComponent", [](core::ActorNode& a,
                                    std::optional<ComponentType> type) { return ComponentOf(a, type, true); })
      .Method("GetComponent", [](core::ActorNode& a,
                                 std::optional<ComponentType> type) { return ComponentOf(a, type, false); })
      .Method("OnSerializeFinished", [&bundles](core::ActorNode& a) {
        // Loops over a copy of the component list, because a hook may add or remove components and
        // so disturb the live one.
        if (NodePtr node = NativeOf(a))
          for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents()))
            RunComponentHook(bundles, ComponentHookKind::SaveFinished, c);
      });
}

// The filler of both actors (the marks are the loading runtime's).
void FillActor(runtime::Runtime& runtime, const Value& object, const Value& attributes, const Value& nodes) {
  auto actor = std::dynamic_pointer_cast<core::ActorNode>(object.asTable());
  if (!actor) return;
  // Children are attached before the list is checked, so a load that passes no node list still
  // restores the hierarchy.
  AttachStoredChildNodes(*actor, attributes);
  value::TablePtr list = nodes.asTable();
  if (!list) return;
  // The node reader lists a version-2 native node at the front, and the loader finishes it there:
  // the actor's pass of this load does not finish it again.
  if (NodePtr node = NativeOf(*actor)) {
    // Script tables count from 1, so the last index is length() itself. For a list of three the
    // indexes are 1, 2 and 3.
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      if (list->at(i).asHandle() == node) {
        // Leaves a mark that the actor's OnDeserializeFinished takes. One mark is enough, hence
        // the break at the first match.
        ListedBesideActor(runtime, node);
        break;
      }
    }
  }
  // Comes after the search, so the loop above sees only what was listed before this actor.
  list->push(object);
}

// Builds the GenericNode record. The runtime and its bundle system are captured by reference in
// the hooks, so both must outlive the class.
value::ClassPtr MakeGenericNode(value::ClassTable& classes, runtime::Runtime& runtime) {
  const auto& bundles = runtime.Get<core::bundle::BundleSystem>();
  value::ClassPtr cls = core::DefineClass<GenericNode>(core::ActorNode::Class(classes), "GenericNode");
  Operations<GenericNode>(classes, cls).Method("new", [](GenericNode& self, const Value& host) {
    NodePtr node = MakeNode(host);
    self.rawset("node", Value(node));
    auto transform = std::dynamic_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM));
    if (transform) transform->SetLocalPosition(maths::vector3(0.0f));
    // Keeps the transform at hand for SetLocalRotation; an empty Value marks that the engine gave
    // none.
    self.rawset("_trans", transform ? Value(transform) : Value());
    self.rawset("_version", value::Int(1));
  });
  core::MemberRegister(cls, "node");
  core::MemberRegister(cls, "_version");
  CommonOperations(classes, cls, bundles);
  Operations<GenericNode>(classes, cls)
      .Method("SetLocalRotation",
              [](GenericNode& g, const Value& rotation) {
                auto transform = g.rawget("_trans").asHandleOf<TransformComponent>();
                auto q = ToQuaternion(rotation);
                // The stored transform can be released while the actor lives on, so it is checked
                // at each call. A value that is no quaternion is ignored without a message.
                if (transform && !transform->isReleased() && q) transform->SetLocalRotation(*q);
              })
      .Method("SetLayer",
              [](GenericNode& g, const Value& layer) {
                NodePtr node = NativeOf(g);
                auto mask = ToLayerMask(layer);
                // Does nothing unless there is a live node and the value converts to a layer mask.
                if (node && mask) node->SetLayer(*mask);
              })
      .Method("Update",
              [&classes](GenericNode& g, std::optional<double> timespan) {
                NodePtr node = NativeOf(g);
                if (!node) return;
                const Value def = value::Num(timespan.value_or(0.0));
                // Updates run foreign code that may change the node's components, so the loop
                // walks a copy, which also keeps each component alive for its turn.
                for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents())) {
                  // Tested inside the loop because the update of an earlier component may have
                  // released this one.
                  if (c->isReleased()) continue;
                  if (HasOperation(classes, Value(c), "Update"))
                    CallOperation(classes, Value(c), "Update", {def});
                  if (value::TablePtr instances = InstancesOf(c)) {
                    // The instances are copied out of their table for the same reason: an Update
                    // that adds or removes an instance must not disturb the walk.
                    std::vector<Value> list;
                    for (const auto& [key, instance] : *instances) list.push_back(instance);
                    for (const Value& instance : list) CallInstance(instance, "Update", {def});
                  }
                }
              })
      .Method("OnDeserializeFinished", [&runtime, &bundles](GenericNode& g) {
        NodePtr node = NativeOf(g);
        // If FillActor marked the node, the loader's own pass finishes its components, and this
        // call just takes the mark. Without a mark the components are finished here, with true
        // asking for the Awake calls as well.
        if (!TakeListedBesideActor(runtime, node)) FinishComponents(bundles, node, true);
      });
  return cls;
}

value::ClassPtr MakeJointNode(value::ClassTable& classes, runtime::Runtime& runtime) {
  const auto& bundles = runtime.Get<core::bundle::BundleSystem>();
  value::ClassPtr cls = core::DefineClass<JointNode>(core::ActorNode::Class(classes), "JointNode");
  Operations<JointNode>(classes, cls).Method("new", [](JointNode& self, const Value& host) {
    NodePtr node = MakeNode(host);
    self.rawset("node", Value(node));
    // Links the engine node back to this actor. GenericNode skips this step, so the two
    // constructors are not interchangeable.
    core::SetNativeScript(node, std::static_pointer_cast<value::Table>(self.shared_from_this()));
    ComponentPtr joint = node->CreateComponent(CT_TRANSFORM_MARTIX);
    self.rawset("skeletonJoint", joint ? Value(joint) : Value());
  });
  core::MemberRegister(cls, "node");
  CommonOperations(classes, cls, bundles);
  Operations<JointNode>(classes, cls)
      .Method("OnSerializeStarted",
              [&bundles](JointNode& j) {
                if (NodePtr node = NativeOf(j))
                  for (const ComponentPtr& c : std::vector<ComponentPtr>(node->GetComponents()))
                    RunComponentHook(bundles, ComponentHookKind::SaveStarted, c);
              })
      .Method("OnDeserializeFinished", [&runtime, &bundles](JointNode& j) {
        NodePtr node = NativeOf(j);
        // The same hand-over as in GenericNode, but with false: only the load-finished hooks run,
        // and nothing is awakened.
        if (!TakeListedBesideActor(runtime, node)) FinishComponents(bundles, node, false);
      });
  return cls;
}

}  // namespace

// Attributes that are not a table are ignored. Matching is by substring, so several keys may each
// contribute children; the order across keys is that of the table walk.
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

void DescribeGenericNodeClass(runtime::Runtime& runtime) {
  // The lambda adapts the factory, which also needs the runtime, to the one-argument form the
  // class table calls. It holds the runtime by reference.
  runtime.Get<value::ClassTable>().DescribeScriptClass<GenericNode>(
      [&runtime](value::ClassTable& classes) { return MakeGenericNode(classes, runtime); });
}

const value::ClassPtr& GenericNode::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<GenericNode>();
}

void DescribeJointNodeClass(runtime::Runtime& runtime) {
  runtime.Get<value::ClassTable>().DescribeScriptClass<JointNode>(
      [&runtime](value::ClassTable& classes) { return MakeJointNode(classes, runtime); });
}

const value::ClassPtr& JointNode::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<JointNode>();
}

void InstallScriptActors(runtime::Runtime& runtime) {
  // Only the address of this variable matters: it is a key unique to this function, and its value
  // is not read.
  static const char installed = 0;
  // A repeated install stops here. The bundle system refuses a second hook for a type name, so the
  // registrations below must not run twice.
  if (!runtime.Once(&installed)) return;
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  DescribeGenericNodeClass(runtime);
  DescribeJointNodeClass(runtime);
  auto& system = runtime.Get<core::bundle::BundleSystem>();
  // One filler serves both type names, since FillActor works on the common ActorNode base. The
  // runtime is captured by reference and must outlive the hooks.
  const auto fill = [&runtime](const Value& object, const Value& attributes, const Value& nodes) {
    FillActor(runtime, object, attributes, nodes);
  };
  system.OnDeserialize("GenericNode", fill);
  system.OnDeserialize("JointNode", fill);
  // Reads the class when the member is asked for. JointNode gets no such member here; it is
  // reached through its type name in bundles.
  LayerModuleMembers(runtime).GenericNode = [&classes] { return Value(GenericNode::Class(classes)); };
}

}  // namespace glimmora::engine
