#pragma once
// Folder "tamrixengine.node": the nodes that switch scene nodes and whole subtrees on and off
// ("Actives", "SetActive", "Active Then Replay"), branch on and read whether a node is active ("Go If
// Active", "Get Active", "Hierarchy Active?"), read a node's components ("GetComponent",
// "GetTransformComponent"), measure the distance between two nodes ("TwoMeshDistance") and replay
// the animations or frame animations of a subtree. Input 1 is a scene node, the host at its BlueSelf
// default. Subtrees are walked depth first, a node before its children, children in order.
#include <memory>

#include "blueprint/graph/blue_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

NodeFolder SceneNodeNodes(runtime::Runtime& rt);

// The live scene node a value holds; null for none, a released node or another value.
tamrixcore::NodePtr SceneNodeOf(const value::Value& value);

// "Go If Active": exec output 1 "active" when the target is active in the hierarchy, 2 "inactive"
// otherwise (no target included).
class GoIfActive : public BlueNode {
 public:
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  Branch _OnNextBranch() override { return _branch; }

  std::int64_t _branch = 1;
};

}  // namespace glimmora::blueprint
