#include "engine/nodes/node_lifecycle.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bundle/bundle_system.h"
#include "core/bundle/loading/bundle_loader.h"
#include "core/bundle/loading/install.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "core/value/text_form.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::engine {

using core::Arg;
using core::Num;
using core::Value;
using core::Values;
using core::bundle::BundleLoader;
using core::bundle::BundleSystem;
using core::bundle::ComponentHook;

namespace {

double Seconds(const Values& args, std::size_t i) {
  return Arg(args, i).asNumber().value_or(0.0);
}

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
  core::TablePtr instances = InstancesOf(component);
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

// Marks of nodes listed beside their actor in a load (weak: a mark never outlives its node).
std::map<const Node*, std::weak_ptr<Node>>& ActorFinished() {
  static std::map<const Node*, std::weak_ptr<Node>> marks;
  return marks;
}

template <class Body>
void InstallOnNode(const char* name, Body body) {
  ClassExtensions::Instance().Install(kNodeLifecycle, Node::Type(), name, [name, body](Operation kept) {
    return MakeOperation<Node>(name, [body, kept](Node& node, const Values& args) -> Values {
      return body(std::static_pointer_cast<Node>(node.shared_from_this()), args, kept);
    });
  });
}

// The engine's own operations of Node that the lifecycle keeps and calls.
void BindEngineNodeOperations() {
  auto& ext = ClassExtensions::Instance();
  auto bind = [&ext](const char* name, std::function<Values(Node&, const Values&)> body) {
    if (!ext.OwnerOf(Node::Type(), name))
      ext.EngineOperation(Node::Type(), name, MakeOperation<Node>(name, std::move(body)));
  };
  bind("DeleteComponent", [](Node& n, const Values& a) -> Values {
    return {
        core::Bool(n.DeleteComponent(static_cast<ComponentType>(Arg(a, 1).asInteger().value_or(CT_NONE))))};
  });
  bind("SetPrefabPath", [](Node& n, const Values& a) -> Values {
    n.SetPrefabPath(core::ToText(Arg(a, 1)));
    return {};
  });
  bind("SetHostPrefabPath", [](Node& n, const Values& a) -> Values {
    n.SetHostPrefabPath(core::ToText(Arg(a, 1)));
    return {};
  });
  bind("GetName", [](Node& n, const Values&) -> Values { return {Value(n.GetName())}; });
  bind("SetName", [](Node& n, const Values& a) -> Values {
    n.SetName(core::ToText(Arg(a, 1)));
    return {};
  });
  bind("GetHostScene", [](Node& n, const Values&) -> Values { return {Value(n.GetHostScene())}; });
}

core::TablePtr CloneNode(const NodePtr& node) {
  BundleSystem& system = BundleSystem::Instance();
  core::TablePtr memory = system.SerializeToMemoryTable(Value(node));
  ScenePtr scene = node->GetHostScene();
  auto result = BundleLoader::Instance().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Prefab, scene ? Value(scene) : Value());
  core::TablePtr nodes = result.nodes ? result.nodes : core::Table::Make();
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

core::TablePtr InstancesOf(const ComponentPtr& component) {
  auto script = std::dynamic_pointer_cast<ScriptComponent>(component);
  return script && !script->isReleased() ? script->Instances() : nullptr;
}

void CallInstance(const Value& instance, std::string_view name, Values args) {
  core::TablePtr t = instance.asTable();
  if (!t || !t->get(name).isFunction()) return;
  core::CallMethod(instance, name, std::move(args));
}

void RunComponentHook(ComponentHookKind kind, const ComponentPtr& component) {
  if (!component || component->isReleased()) return;
  BundleSystem& system = BundleSystem::Instance();
  const std::string typeName = component->GetTypeName();
  const ComponentHook* hook =
      kind == ComponentHookKind::LoadFinished  ? system.FindDeserializeFinished(typeName)
      : kind == ComponentHookKind::SaveStarted ? system.FindSerializeStarted(typeName)
                                               : system.FindSerializeFinished(typeName);
  if (hook) (*hook)(Value(component), {});
}

void FinishComponents(const NodePtr& node, bool awake) {
  if (!node || node->isReleased()) return;
  for (const ComponentPtr& c : ComponentsOf(*node)) {
    RunComponentHook(ComponentHookKind::LoadFinished, c);
    if (!awake) continue;
    CallComponent(c, "Awake");
    ForEachInstance(c, "Awake", {});
  }
}

void ListedBesideActor(const NodePtr& node) {
  if (node) ActorFinished()[node.get()] = node;
}

bool TakeListedBesideActor(const NodePtr& node) {
  auto& marks = ActorFinished();
  // Marks of nodes gone meanwhile are dropped on the way.
  for (auto it = marks.begin(); it != marks.end();)
    it = it->second.expired() ? marks.erase(it) : std::next(it);
  auto it = node ? marks.find(node.get()) : marks.end();
  if (it == marks.end() || it->second.lock() != node) return false;
  marks.erase(it);
  return true;
}

void InstallNodeLifecycleOperations() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  core::bundle::InstallBundleLoading();  // Clone reads through the loader
  BindEngineNodeOperations();

  InstallOnNode("Start", [](const NodePtr& n, const Values&, const Operation&) -> Values {
    Pass(*n, "Start", {});
    return {};
  });
  InstallOnNode("Update", [](const NodePtr& n, const Values& a, const Operation&) -> Values {
    Pass(*n, "Update", {Num(Seconds(a, 1))});
    return {};
  });
  InstallOnNode("LateUpdate", [](const NodePtr& n, const Values& a, const Operation&) -> Values {
    Pass(*n, "LateUpdate", {Num(Seconds(a, 1))});
    return {};
  });
  InstallOnNode("AfterRender", [](const NodePtr& n, const Values& a, const Operation&) -> Values {
    for (const ComponentPtr& c : ComponentsOf(*n)) ForEachInstance(c, "AfterRender", {Num(Seconds(a, 1))});
    return {};
  });
  InstallOnNode("OnDeserializeFinished", [](const NodePtr& n, const Values&, const Operation&) -> Values {
    FinishComponents(n, true);
    return {};
  });
  InstallOnNode("OnSerializeStarted", [](const NodePtr& n, const Values&, const Operation&) -> Values {
    for (const ComponentPtr& c : ComponentsOf(*n)) RunComponentHook(ComponentHookKind::SaveStarted, c);
    return {};
  });
  InstallOnNode("DeleteComponent", [](const NodePtr& n, const Values& a, const Operation& kept) -> Values {
    const auto type = Arg(a, 1).asInteger();
    if (ComponentPtr c = type ? n->GetComponent(static_cast<ComponentType>(*type)) : nullptr)
      CallComponent(c, "Destroy");
    return CallKept(kept, a);
  });
  InstallOnNode("SetHostPrefabPathInEdSc", [](const NodePtr& n, const Values& a, const Operation&) -> Values {
    const Value path = Arg(a, 1);
    CallOperation(Value(n), "SetHostPrefabPath", {path});
    CallOperation(Value(n), "SetPrefabPath", {Value(std::string())});
    const auto children = n->GetChildrens();
    for (const NodePtr& child : children) CallOperation(Value(child), "SetHostPrefabPathInEdSc", {path});
    return {};
  });
  InstallOnNode("SetPrefabPathInEdSc", [](const NodePtr& n, const Values& a, const Operation&) -> Values {
    const Value path = Arg(a, 1);
    CallOperation(Value(n), "SetPrefabPath", {path});
    CallOperation(Value(n), "SetHostPrefabPath", {path});
    const auto children = n->GetChildrens();
    for (const NodePtr& child : children) CallOperation(Value(child), "SetHostPrefabPathInEdSc", {path});
    return {};
  });
  InstallOnNode("Clone", [](const NodePtr& n, const Values&, const Operation&) -> Values {
    return {Value(CloneNode(n))};
  });

  // The loader finishes engine nodes through the operation.
  BundleLoader::Instance().SetFinishNotifier([](const Value& object) {
    auto node = object.asHandleOf<Node>();
    if (node && !node->isReleased()) CallOperation(object, "OnDeserializeFinished");
  });
  // The writer's passes over engine trees.
  auto& trees = BundleSystem::Instance().Trees();
  trees.onSerializeStarted = [](const Value& v) {
    auto node = v.asHandleOf<Node>();
    if (node && !node->isReleased()) CallOperation(v, "OnSerializeStarted");
  };
  trees.onSerializeFinished = [](const Value& v) {
    auto node = v.asHandleOf<Node>();
    if (!node || node->isReleased()) return;
    core::TablePtr owner = core::GetNativeScript(*node);
    if (owner && owner->get("OnSerializeFinished").isFunction())
      core::CallMethod(Value(owner), "OnSerializeFinished");
  };
}

void Start(const NodePtr& node) {
  CallOperation(Value(node), "Start");
}
void Update(const NodePtr& node, double def) {
  CallOperation(Value(node), "Update", {Num(def)});
}
void LateUpdate(const NodePtr& node, double def) {
  CallOperation(Value(node), "LateUpdate", {Num(def)});
}
void AfterRender(const NodePtr& node, double def) {
  CallOperation(Value(node), "AfterRender", {Num(def)});
}
void OnDeserializeFinished(const NodePtr& node) {
  CallOperation(Value(node), "OnDeserializeFinished");
}
void OnSerializeStarted(const NodePtr& node) {
  CallOperation(Value(node), "OnSerializeStarted");
}
void DeleteComponent(const NodePtr& node, ComponentType type) {
  CallOperation(Value(node), "DeleteComponent", {core::Int(type)});
}
void SetPrefabPathInEdSc(const NodePtr& node, const std::string& path) {
  CallOperation(Value(node), "SetPrefabPathInEdSc", {Value(path)});
}
void SetHostPrefabPathInEdSc(const NodePtr& node, const std::string& path) {
  CallOperation(Value(node), "SetHostPrefabPathInEdSc", {Value(path)});
}
core::TablePtr Clone(const NodePtr& node) {
  const Values answer = CallOperation(Value(node), "Clone");
  core::TablePtr list = answer.empty() ? nullptr : answer.front().asTable();
  return list ? list : core::Table::Make();
}

}  // namespace glimmora::engine
