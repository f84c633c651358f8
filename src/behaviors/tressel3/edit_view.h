#pragma once
// The edit view's copy of a component (editor mode): the editor shows a scene twice, as the running
// game view and as the edit view, and behaviours that write values to their components write them to
// the edit view's copy too. The copy is the component of the same content path (the stored static
// id both views were read with) in the scene manager's edit scene; null outside editor mode, without
// an edit scene, or when the component is the edit view's own. The scenes are the runtime's scene
// manager whose edit scene is searched.
#include <memory>

#include "platform/tamrixcore/component.h"

namespace glimmora::engine {
class SceneManagerExtension;
}  // namespace glimmora::engine

namespace glimmora::behaviors::tressel3 {

tamrixcore::ComponentPtr EditViewCopy(const engine::SceneManagerExtension& scenes,
                                      const tamrixcore::IComponent& component);

template <class C>
std::shared_ptr<C> EditViewCopyAs(const engine::SceneManagerExtension& scenes,
                                  const std::shared_ptr<C>& component) {
  return component ? std::dynamic_pointer_cast<C>(EditViewCopy(scenes, *component)) : nullptr;
}

}  // namespace glimmora::behaviors::tressel3
