#include "engine/nodes/node_lifecycle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/operation_names.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::engine {

using bundle_loading::BundleLoader;
using core::bundle::BundleSystem;
using core::bundle::ComponentHook;
using value::Num;
using value::Value;
using value::Values;

namespace {

// A frame's time span: nothing given is no time.
using Seconds = std::optional<double>;

// A copy of the node's components: a pass may add or remove components.
std::vector<ComponentPtr> ComponentsOf(const Node& node) {
  std::vector<ComponentPtr> out;
  for (const ComponentPtr& c : node.GetComponents())
    if (c && !c->isReleased()) out.push_back(c);
  return out;
}

// A component step through the class's operation in force (so wrappers see it), else the engine's.
void CallComponent(const ComponentPtr& component, std::string_view name, Values args = {}) {
  if (!component || component->isReleased()) return;
  if (HasOperation(Value(component), name)) CallOperation(Value(component), name, std::move(args));
}

void ForEachInstance(const ComponentPtr& component, std::string_view name, const Values& args) {
  value::TablePtr instances = InstancesOf(component);
  if (!instances) return;
  // A snapshot: an instance may change the map it lies in.
  std::vector<Value> list;
  for (const auto& [key, instance] : *instances) list.push_back(instance);
  for (const Value& instance : list) CallInstance(instance, name, args);
}

// Component step, then the same step of its instances, for each component of the node.
void Pass(const Node& node, std::string_view name, const Values& args) {
  for (const ComponentPtr& c : ComponentsOf(node)) {
    CallComponent(c, name, args);
    ForEachInstance(c, name, args);
  }
}

Values CallKept(const Operation& kept, Values args) {
  return kept ? kept->body(args) : Values{};
}

// Marks of nodes listed beside their actor in a load, in the runtime (weak: a mark never outlives its
// node).
using ActorMarks = std::map<const Node*, std::weak_ptr<Node>>;
std::map<const Node*, std::weak_ptr<Node>>& ActorFinished(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<ActorMarks>(&key, [] { return ActorMarks{}; });
}

// Installs the lifecycle's operation `name` on Node: `make(kept)` answers its typed body over the live
// node and its arguments (the binder converts them), given the operation it replaces.
template <class Make>
void InstallOnNode(value::ClassTable& classes, const char* name, Make make) {
  classes.InstallOperation(kNodeLifecycle, Node::Type(), name, [&classes, name, make](Operation kept) {
    return value::BindOperation<Node>(classes, Node::Type().name(), name, make(std::move(kept)));
  });
}

// The engine's own operations of Node that the lifecycle keeps and calls.
void BindEngineNodeOperations(value::ClassTable& ext) {
  // Bound once: an operation the class has already (an extension's) is kept.
  auto bind = [&ext](const char* name, auto body) {
    if (!ext.OwnerOf(Node::Type(), name))
      ext.EngineOperation(Node::Type(), name,
                          value::BindOperation<Node>(ext, Node::Type().name(), name, body));
  };
  bind(ops::kDeleteComponent,
       [](Node& n, std::optional<ComponentType> type) { return n.DeleteComponent(type.value_or(CT_NONE)); });
  bind(ops::kSetPrefabPath, [](Node& n, const std::string& path) { n.SetPrefabPath(path); });
  bind(ops::kSetHostPrefabPath, [](Node& n, const std::string& path) { n.SetHostPrefabPath(path); });
  bind("GetName", [](Node& n) { return n.GetName(); });
  bind("SetName", [](Node& n, const std::string& name) { n.SetName(name); });
  bind("GetHostScene", [](Node& n) { return n.GetHostScene(); });
}

value::TablePtr CloneNode(BundleSystem& system, BundleLoader& loader, const NodePtr& node) {
  value::TablePtr memory = system.SerializeToMemoryTable(Value(node));
  ScenePtr scene = node->GetHostScene();
  auto result = loader.DeserializeFromMemoryTable(memory, core::bundle::DeserializeMode::Prefab,
                                                  scene ? Value(scene) : Value());
  value::TablePtr nodes = result.nodes ? result.nodes : value::Table::Make();
  if (nodes->length() == 0) return nodes;
  auto copy = nodes->at(nodes->length()).asHandleOf<Node>();
  if (copy && !copy->isReleased()) {
    // The copy lies beside the node it was made from, last among its siblings.
    NodePtr parent = node->GetParent();
    if (parent && copy->GetParent() != parent) parent->AttachNode(copy);
    // Children are stored under their names: a name a sibling already has (an earlier copy of the
    // same node) takes the suffix once more, so that a later save keeps both.
    std::string name = node->GetName() + "_Clone";
    auto taken = [&copy](const std::string& candidate) {
      NodePtr siblings = copy->GetParent();
      if (!siblings) return false;
      for (const NodePtr& sibling : siblings->GetChildrens())
        if (sibling != copy && sibling->GetName() == candidate) return true;
      return false;
    };
    while (taken(name)) name += "_Clone";
    copy->SetName(name);
  }
  return nodes;
}

}  // namespace

value::TablePtr InstancesOf(const ComponentPtr& component) {
  auto script = std::dynamic_pointer_cast<ScriptComponent>(component);
  return script && !script->isReleased() ? script->Instances() : nullptr;
}

void CallInstance(const Value& instance, std::string_view name, Values args) {
  value::TablePtr t = instance.asTable();
  if (!t || !t->get(name).isFunction()) return;
  core::CallMethod(instance, name, std::move(args));
}

void RunComponentHook(const BundleSystem& system, ComponentHookKind kind, const ComponentPtr& component) {
  if (!component || component->isReleased()) return;
  const std::string typeName = component->GetTypeName();
  const ComponentHook* hook =
      kind == ComponentHookKind::LoadFinished  ? system.FindDeserializeFinished(typeName)
      : kind == ComponentHookKind::SaveStarted ? system.FindSerializeStarted(typeName)
                                               : system.FindSerializeFinished(typeName);
  if (hook) (*hook)(Value(component), {});
}

// The start-of-save pass of the lifecycle: the save-started hook of each component's type. A node
// none of whose components has one (most of them) is passed over without copying its list.
void SaveStarted(const BundleSystem& bundles, const Node& node) {
  bool hooked = false;
  for (const ComponentPtr& c : node.GetComponents())
    if (const value::NativeTypeRecord* type = c ? c->RTTI() : nullptr;
        type && bundles.FindSerializeStarted(type->name())) {
      hooked = true;
      break;
    }
  if (!hooked) return;
  for (const ComponentPtr& c : ComponentsOf(node))
    RunComponentHook(bundles, ComponentHookKind::SaveStarted, c);
}

namespace {

// The end-of-load pass with `run` running a component's load-finished hook.
template <class RunHook>
void FinishComponentsWith(const NodePtr& node, bool awake, const RunHook& run) {
  if (!node || node->isReleased()) return;
  for (const ComponentPtr& c : ComponentsOf(*node)) {
    run(c);
    if (!awake) continue;
    CallComponent(c, ops::kAwake);
    ForEachInstance(c, ops::kAwake, {});
  }
}

}  // namespace

void FinishComponents(const BundleSystem& bundles, const NodePtr& node, bool awake) {
  FinishComponentsWith(node, awake, [&bundles](const ComponentPtr& c) {
    RunComponentHook(bundles, ComponentHookKind::LoadFinished, c);
  });
}

void ListedBesideActor(runtime::Runtime& runtime, const NodePtr& node) {
  if (node) ActorFinished(runtime)[node.get()] = node;
}

bool TakeListedBesideActor(runtime::Runtime& runtime, const NodePtr& node) {
  auto& marks = ActorFinished(runtime);
  // Marks of nodes gone meanwhile are dropped on the way.
  for (auto it = marks.begin(); it != marks.end();)
    it = it->second.expired() ? marks.erase(it) : std::next(it);
  auto it = node ? marks.find(node.get()) : marks.end();
  if (it == marks.end() || it->second.lock() != node) return false;
  marks.erase(it);
  return true;
}

void InstallNodeLifecycleOperations(runtime::Runtime& rt) {
  static const char installed = 0;
  if (!rt.Once(&installed)) return;
  rt.RequireInstalled("bundle_loading", "the node lifecycle (Clone reads through the loader)");
  value::ClassTable& classes = rt.Get<value::ClassTable>();
  BindEngineNodeOperations(classes);

  auto without = [](auto body) { return [body](const Operation&) { return body; }; };
  InstallOnNode(classes, ops::kStart, without([](const NodePtr& n) { Pass(*n, ops::kStart, {}); }));
  InstallOnNode(classes, ops::kUpdate,
                without([](const NodePtr& n, Seconds t) { Pass(*n, ops::kUpdate, {Num(t.value_or(0.0))}); }));
  InstallOnNode(classes, ops::kLateUpdate, without([](const NodePtr& n, Seconds t) {
                  Pass(*n, ops::kLateUpdate, {Num(t.value_or(0.0))});
                }));
  InstallOnNode(classes, ops::kAfterRender, without([](const NodePtr& n, Seconds t) {
                  for (const ComponentPtr& c : ComponentsOf(*n))
                    ForEachInstance(c, ops::kAfterRender, {Num(t.value_or(0.0))});
                }));
  BundleSystem& bundles = rt.Get<BundleSystem>();
  InstallOnNode(classes, ops::kOnDeserializeFinished,
                without([&bundles](const NodePtr& n) { FinishComponents(bundles, n, true); }));
  InstallOnNode(classes, ops::kOnSerializeStarted,
                without([&bundles](const NodePtr& n) { SaveStarted(bundles, *n); }));
  // The component's Destroy runs before the engine's own deletion (which answers whether it deleted).
  InstallOnNode(classes, ops::kDeleteComponent, [](const Operation& kept) {
    return [kept](const NodePtr& n, std::optional<ComponentType> type) -> Values {
      if (ComponentPtr c = type ? n->GetComponent(*type) : nullptr) CallComponent(c, ops::kDestroy);
      return type ? CallKept(kept, {Value(n), value::Int(*type)}) : CallKept(kept, {Value(n)});
    };
  });
  InstallOnNode(classes, ops::kSetHostPrefabPathInEdSc,
                without([](const NodePtr& n, const std::string& prefab) {
                  const Value path(prefab);
                  CallOperation(Value(n), ops::kSetHostPrefabPath, {path});
                  CallOperation(Value(n), ops::kSetPrefabPath, {Value(std::string())});
                  const auto children = n->GetChildrens();
                  for (const NodePtr& child : children)
                    CallOperation(Value(child), ops::kSetHostPrefabPathInEdSc, {path});
                }));
  InstallOnNode(classes, ops::kSetPrefabPathInEdSc, without([](const NodePtr& n, const std::string& prefab) {
                  const Value path(prefab);
                  CallOperation(Value(n), ops::kSetPrefabPath, {path});
                  CallOperation(Value(n), ops::kSetHostPrefabPath, {path});
                  const auto children = n->GetChildrens();
                  for (const NodePtr& child : children)
                    CallOperation(Value(child), ops::kSetHostPrefabPathInEdSc, {path});
                }));
  InstallOnNode(classes, ops::kClone, without([&bundles, &loader = rt.Get<BundleLoader>()](const NodePtr& n) {
                  return CloneNode(bundles, loader, n);
                }));

  // The loader finishes engine nodes through the operation, and the writer's passes go over engine
  // trees. Both run the lifecycle's own body straight when that is the operation in force for the
  // node's class (decided once per class and again after the class table's operations change); a
  // class whose operation was replaced, on it or on a base, is called through its operation.
  Operation ownFinish;
  if (classes.OwnerOf(Node::Type(), ops::kOnDeserializeFinished) == std::string(kNodeLifecycle))
    ownFinish = classes.FindOperation(&Node::Type(), ops::kOnDeserializeFinished);
  rt.Get<BundleLoader>().SetFinishNotifier(
      [&classes, &bundles, ownFinish,
       slot = std::make_shared<value::OperationSlot>(ops::kOnDeserializeFinished)](const Value& object) {
        // A node of the node class itself is told by its type record, without a cast through the class tree.
        const value::NativeObject* native = object.handlePointer();
        NodePtr node = native && native->RTTI() == &Node::Type()
                           ? std::static_pointer_cast<Node>(object.asHandle())
                           : object.asHandleOf<Node>();
        if (!node || node->isReleased()) return;
        if (ownFinish && slot->Resolve(classes, node->RTTI()) == ownFinish)
          FinishComponents(bundles, node, true);
        else
          CallOperation(classes, object, ops::kOnDeserializeFinished);
      });
  Operation own;
  if (classes.OwnerOf(Node::Type(), ops::kOnSerializeStarted) == std::string(kNodeLifecycle))
    own = classes.FindOperation(&Node::Type(), ops::kOnSerializeStarted);
  auto& trees = bundles.Trees();
  trees.onSerializeStarted =
      [&classes, &bundles, own,
       slot = std::make_shared<value::OperationSlot>(ops::kOnSerializeStarted)](const Value& v) {
        auto node = v.asHandleOf<Node>();
        if (!node || node->isReleased()) return;
        if (own && slot->Resolve(classes, node->RTTI()) == own)
          SaveStarted(bundles, *node);
        else
          CallOperation(classes, v, ops::kOnSerializeStarted);
      };
  trees.onSerializeFinished = [](const Value& v) {
    auto node = v.asHandleOf<Node>();
    if (!node || node->isReleased()) return;
    value::TablePtr owner = core::GetNativeScript(*node);
    if (owner && owner->get(ops::kOnSerializeFinished).isFunction())
      core::CallMethod(Value(owner), ops::kOnSerializeFinished);
  };
}

void Start(const NodePtr& node) {
  CallOperation(Value(node), ops::kStart);
}
void Update(const NodePtr& node, double frameTime) {
  CallOperation(Value(node), ops::kUpdate, {Num(frameTime)});
}
void LateUpdate(const NodePtr& node, double frameTime) {
  CallOperation(Value(node), ops::kLateUpdate, {Num(frameTime)});
}
void AfterRender(const NodePtr& node, double frameTime) {
  CallOperation(Value(node), ops::kAfterRender, {Num(frameTime)});
}
void OnDeserializeFinished(const NodePtr& node) {
  CallOperation(Value(node), ops::kOnDeserializeFinished);
}
void OnSerializeStarted(const NodePtr& node) {
  CallOperation(Value(node), ops::kOnSerializeStarted);
}
void DeleteComponent(const NodePtr& node, ComponentType type) {
  CallOperation(Value(node), ops::kDeleteComponent, {value::Int(type)});
}
void SetPrefabPathInEdSc(const NodePtr& node, const std::string& path) {
  CallOperation(Value(node), ops::kSetPrefabPathInEdSc, {Value(path)});
}
void SetHostPrefabPathInEdSc(const NodePtr& node, const std::string& path) {
  CallOperation(Value(node), ops::kSetHostPrefabPathInEdSc, {Value(path)});
}
value::TablePtr Clone(const NodePtr& node) {
  const Values answer = CallOperation(Value(node), ops::kClone);
  value::TablePtr list = answer.empty() ? nullptr : answer.front().asTable();
  return list ? list : value::Table::Make();
}

}  // namespace glimmora::engine
