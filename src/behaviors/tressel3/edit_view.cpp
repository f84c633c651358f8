/*
 * Searches the edit scene for the counterpart of a component by its content path, and gives null
 * when there is nothing separate to write to.
 */
#include "behaviors/tressel3/edit_view.h"

#include <string>

#include "core/global_flags.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::behaviors::tressel3 {
namespace {

// Depth first: the first live component of that content path under the node.
tamrixcore::ComponentPtr Find(const tamrixcore::Node& node, const std::string& path) {
  // A node's own components come before its children. Released ones are passed over, so a live
  // component deeper down can still match.
  for (const tamrixcore::ComponentPtr& c : node.GetComponents())
    if (c && !c->isReleased() && c->GetContentPath() == path) return c;
  for (const tamrixcore::NodePtr& child : node.GetChildrens())
    if (child)
      if (tamrixcore::ComponentPtr found = Find(*child, path)) return found;
  return nullptr;
}

}  // namespace

tamrixcore::ComponentPtr EditViewCopy(const engine::SceneManagerExtension& scenes,
                                      const tamrixcore::IComponent& component) {
  if (!core::Flags().editor) return nullptr;
  const tamrixcore::ScenePtr scene = scenes.GetEditScene();
  if (!scene || !scene->GetRootNode()) return nullptr;
  tamrixcore::ComponentPtr copy = Find(*scene->GetRootNode(), component.GetContentPath());
  // A component that already belongs to the edit scene finds itself, and null keeps the caller
  // from writing to it twice.
  return copy.get() == &component ? nullptr : copy;
}

}  // namespace glimmora::behaviors::tressel3
