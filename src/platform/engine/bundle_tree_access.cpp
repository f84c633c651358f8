#include "platform/engine/bundle_tree_access.h"

#include "core/bundle/bundle_system.h"
#include "core/native_members.h"
#include "platform/corelib/static_id.h"
#include "platform/engine/component.h"
#include "platform/engine/node.h"
#include "platform/engine/scene.h"

namespace glimmora::engine {
namespace {

using core::MemberType;
using core::NativeType;
using core::Value;

constexpr LayerMask kEditorLayers = MC_MASK_EDITOR_SCENE_LAYER | MC_MASK_EDITOR_UI_LAYER | MC_MASK_EDITOR_CLOTHDEBUG_LAYER;

std::shared_ptr<Node> AsNode(const corelib::NativePtr& object) {
  if (!object || object->isReleased()) return nullptr;
  return std::dynamic_pointer_cast<Node>(object);
}

// Children in list order, as a list of handles (the writer stores them under their Names).
Value ChildList(const Node& node) {
  auto list = core::Table::Make();
  for (const auto& child : node.GetChildrens()) list->push(Value(child));
  return Value(list);
}

// Components keyed by their component type number.
Value ComponentMap(const Node& node) {
  auto map = core::Table::Make();
  for (const auto& c : node.GetComponents()) map->rawset(core::Int(c->GetComponentType()), Value(c));
  return Value(map);
}

// Assigning ChildNodes attaches every node it holds under this node; other values are left alone.
bool AttachChildren(Node& node, const Value& value) {
  const core::TablePtr children = value.asTable();
  if (!children) return false;
  auto self = std::static_pointer_cast<Node>(node.shared_from_this());
  for (const auto& entry : *children) {
    auto n = entry.second.asHandleOf<Node>();
    if (n && !n->isReleased() && n != self) self->AttachNode(n);
  }
  return true;
}

void BindTreeMembers() {
  auto& members = core::NativeMembers::Instance();
  core::NativeClassBinding& node = members.Bind(Node::Type());
  if (!node.find("Components")) {
    core::NativeMember components;
    components.name = "Components";
    components.kind = NativeType::DT_OBJECT;
    components.get = [](const corelib::NativeObject& o) { return ComponentMap(static_cast<const Node&>(o)); };
    // The reader creates the components on the node itself; the stored map has nothing left to apply.
    components.set = [](corelib::NativeObject&, const Value&) { return true; };
    node.add(std::move(components));
  }
  if (!node.find("ChildNodes")) {
    core::NativeMember childNodes;
    childNodes.name = "ChildNodes";
    childNodes.kind = NativeType::DT_OBJECT;
    childNodes.get = [](const corelib::NativeObject& o) { return ChildList(static_cast<const Node&>(o)); };
    childNodes.set = [](corelib::NativeObject& o, const Value& v) { return AttachChildren(static_cast<Node&>(o), v); };
    node.add(std::move(childNodes));
  }
  core::NativeClassBinding& scene = members.Bind(Scene::Type());
  if (!scene.find("RootNode")) {
    core::NativeMember root;
    root.name = "RootNode";
    root.kind = NativeType::DT_OBJECT;
    root.memberType = MemberType::MT_VALUE;
    root.get = [](const corelib::NativeObject& o) {
      NodePtr r = static_cast<const Scene&>(o).GetRootNode();
      return r ? Value(r) : Value();
    };
    scene.add(std::move(root));
  }
}

}  // namespace

void InstallBundleTreeAccess() {
  BindTreeMembers();
  core::bundle::SceneTreeAccess& trees = core::bundle::BundleSystem::Instance().Trees();
  trees.isNode = [](const corelib::NativePtr& o) { return AsNode(o) != nullptr; };
  trees.onEditorLayer = [](const corelib::NativePtr& o) {
    auto n = AsNode(o);
    return n && n->isLayer(kEditorLayers);
  };
  // A node written without a static id of its own gets one, so that references to it can resolve.
  trees.checkOriginID = [](const corelib::NativePtr& o) {
    if (auto n = AsNode(o); n && n->GetStaticID().empty()) n->SetStaticID(corelib::GenerateStaticID());
  };
  trees.name = [](const corelib::NativePtr& o) {
    auto n = AsNode(o);
    return n ? Value(n->GetName()) : Value();
  };
  trees.rootNodeOf = [](const Value& v) {
    auto scene = v.asHandleOf<Scene>();
    if (!scene || scene->isReleased()) return Value();
    NodePtr root = scene->GetRootNode();
    return root ? Value(root) : Value();
  };
  trees.children = [](const Value& v) {
    std::vector<Value> out;
    auto n = v.asHandleOf<Node>();
    if (n && !n->isReleased())
      for (const auto& child : n->GetChildrens()) out.emplace_back(child);
    return out;
  };
  // A node's start-of-save pass: the save-started hook of each component's type, when one is
  // registered. The script layer may install a pass of its own instead.
  if (!trees.onSerializeStarted) {
    trees.onSerializeStarted = [](const Value& v) {
      auto n = v.asHandleOf<Node>();
      if (!n || n->isReleased()) return;
      const auto components = n->GetComponents();  // a hook may change the node
      for (const auto& c : components) {
        if (c->isReleased()) continue;
        if (const auto* hook = core::bundle::BundleSystem::Instance().FindSerializeStarted(c->GetTypeName()))
          (*hook)(Value(c), Value());
      }
    };
  }
}

}  // namespace glimmora::engine
