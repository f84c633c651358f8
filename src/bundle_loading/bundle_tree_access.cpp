#include "bundle_loading/bundle_tree_access.h"

#include "bundle_loading/loading_names.h"
#include "core/bundle/bundle_system.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::bundle_loading {
namespace {

using tamrixcore::LayerMask;
using tamrixcore::Node;
using tamrixcore::NodePtr;
using tamrixcore::Scene;

constexpr LayerMask kEditorLayers = tamrixcore::MC_MASK_EDITOR_SCENE_LAYER |
                                    tamrixcore::MC_MASK_EDITOR_UI_LAYER |
                                    tamrixcore::MC_MASK_EDITOR_CLOTHDEBUG_LAYER;

// The node a value holds, when it holds one that is not released.
Node* NodeIn(const Value& v) {
  value::NativeObject* object = v.handlePointer();
  if (!object || object->isReleased()) return nullptr;
  return dynamic_cast<Node*>(object);
}

}  // namespace

void InstallBundleTreeAccess(BundleSystem& system) {
  SceneTreeAccess& trees = system.Trees();
  // A node written without a static id of its own gets one, so that references to it can resolve.
  trees.childNode = [](value::NativeObject& o, Value& name) {
    auto* n = o.isReleased() ? nullptr : dynamic_cast<Node*>(&o);
    if (!n) return core::bundle::ChildNode::No;
    if (n->isLayer(kEditorLayers)) return core::bundle::ChildNode::LeftOut;
    n->CheckOriginID();
    name = Value(n->GetName());
    return core::bundle::ChildNode::Named;
  };
  trees.rootNodeOf = [](const Value& v) {
    auto scene = v.asHandleOf<Scene>();
    if (!scene || scene->isReleased()) return Value();
    NodePtr root = scene->GetRootNode();
    return root ? Value(root) : Value();
  };
  trees.children = [](const Value& v) {
    std::vector<Value> out;
    const Node* n = NodeIn(v);
    if (!n) return out;
    out.reserve(n->GetChildrens().size());
    for (const auto& child : n->GetChildrens()) out.emplace_back(child);
    return out;
  };
  // A node's start-of-save pass: the save-started hook of each component's type, when one is
  // registered. The script layer may install a pass of its own instead.
  if (!trees.onSerializeStarted) {
    trees.onSerializeStarted = [&system](const Value& v) {
      const Node* n = NodeIn(v);
      if (!n) return;
      const auto components = n->GetComponents();  // a hook may change the node
      for (const auto& c : components) {
        if (c->isReleased()) continue;
        if (const auto* hook = system.FindSerializeStarted(c->GetTypeName())) (*hook)(Value(c), Value());
      }
    };
  }
}

}  // namespace glimmora::bundle_loading
