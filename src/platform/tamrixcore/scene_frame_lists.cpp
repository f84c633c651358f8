/*
 * Flattens a node tree into the lists of one tree version in a single depth-first walk, sorting
 * each node's components into their lists as the node is visited. All lists therefore share the
 * order of the tree.
 */
#include "platform/tamrixcore/scene_frame_lists.h"

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::tamrixcore {
namespace {

void AddComponents(const Node& node, SceneFrameLists& lists) {
  const bool active = node.isActiveHierarchy();
  for (const ComponentPtr& c : node.GetComponents()) {
    if (active && c->Active()) {
      lists.activeComponents.push_back(c);
      if (c->HasFrameSteps()) lists.steppedComponents.push_back(c);
      const ComponentType type = c->GetComponentType();
      if (type == CT_SCRIPT || type == CT_BLUEPRINT)
        if (auto script = std::dynamic_pointer_cast<ScriptComponent>(c))
          (type == CT_SCRIPT ? lists.scripts : lists.blueprints).push_back(std::move(script));
    }
    // Outside the activity test on purpose: inactive cameras and renders are listed too, so
    // readers of these two lists must check activity themselves.
    if (c->GetComponentType() == CT_CAMERA) {
      if (auto camera = std::dynamic_pointer_cast<CameraComponent>(c)) lists.cameras.push_back(camera);
    } else if (c->GetComponentType() == CT_RENDER) {
      if (auto render = std::dynamic_pointer_cast<RenderComponent>(c)) lists.renders.push_back(render);
    }
  }
}

}  // namespace

FrameListsPtr BuildFrameLists(const NodePtr& root, std::uint64_t version) {
  auto lists = std::make_shared<SceneFrameLists>();
  lists->version = version;
  if (!root || root->isReleased()) return lists;
  // The stack points at the child entries inside the nodes and copies no shared pointers, so the
  // tree must not change during the walk.
  std::vector<const NodePtr*> stack{&root};
  while (!stack.empty()) {
    const NodePtr& n = *stack.back();
    stack.pop_back();
    lists->nodes.push_back(n);
    AddComponents(*n, *lists);
    const auto& children = n->GetChildrens();
    // Pushed in reverse because the last one pushed is visited first: children A, B go on as B, A,
    // and A's whole subtree is done before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&*it);
  }
  return lists;
}

}  // namespace glimmora::tamrixcore
