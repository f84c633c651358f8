/*
 * Records face values by name and writes each one as a weight to the matching blend-shape targets
 * below the avatar.
 */
#include "platform/avatarapp/face_manager.h"

#include "platform/tamrixcore/mesh_components.h"

namespace glimmora::avatarapp {

bool VtuberFaceManager::SetFaceValue(const std::string& key, double value) {
  // Recorded before the avatar is checked, so `values` also keeps keys for which the call returns
  // false.
  values[key] = value;
  const tamrixcore::NodePtr avatar = avatar_.lock();
  if (!avatar || avatar->isReleased()) return false;
  bool set = false;
  for (const tamrixcore::NodePtr& node : avatar->Subtree()) {
    auto shapes = node->GetComponentAs<tamrixcore::BlendShapeComponent>(tamrixcore::CT_BLENDSHAPE);
    if (!shapes) continue;
    const std::vector<std::string>& names = shapes->GetTargetNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == key) {
        // No early exit: every component with a target of this name gets the weight.
        shapes->SetWeight(i, value);
        set = true;
      }
  }
  return set;
}

}  // namespace glimmora::avatarapp
