#pragma once
// SceneFrameLists: what the frame steps and the frame drawer read of a scene's tree, built in one walk
// and kept until the tree changes (SceneVersions::tree). A list is shared, never changed once built:
// a step that walks it keeps walking the list it took while the tree changes under it, as the steps
// always did over the list taken before they ran.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class RenderComponent;
class ScriptComponent;

struct SceneFrameLists {
  std::uint64_t version = 0;  // the tree counter the lists were built at
  // Every node, root first, depth first.
  std::vector<NodePtr> nodes;
  // The active components of the nodes active in the hierarchy, in tree order.
  std::vector<ComponentPtr> activeComponents;
  // Those of them that have frame steps (IComponent::HasFrameSteps): what Update and LateUpdate walk.
  std::vector<ComponentPtr> steppedComponents;
  // Every camera and every render of the tree, in tree order.
  std::vector<std::shared_ptr<CameraComponent>> cameras;
  std::vector<std::shared_ptr<RenderComponent>> renders;
  // The active script and blueprint components (of activeComponents), in tree order.
  std::vector<std::shared_ptr<ScriptComponent>> scripts, blueprints;
};

using FrameListsPtr = std::shared_ptr<const SceneFrameLists>;

// The lists of the tree under `root` (empty for a released root).
FrameListsPtr BuildFrameLists(const NodePtr& root, std::uint64_t version);

}  // namespace glimmora::tamrixcore
