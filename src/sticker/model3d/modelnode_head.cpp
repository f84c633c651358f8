/*
 * Keeps the depth value and derives the render order from it: zPos 10 gives -1990, and an unset
 * zPos counts as 0. The adjustment moves only the order box.
 */
#include "sticker/model3d/modelnode_head.h"

#include "sticker/model3d/model_element.h"

namespace glimmora::sticker::model3d {

std::optional<double> modelnodehead::GetRenderOrder() const {
  return zPos ? *zPos + kRenderOrderBase : kRenderOrderBase;
}

void modelnodehead::SetRenderOrder(double z, double adjustment) {
  zPos = z;
  PlaceInOrderBox(*this, z + kRenderOrderBase + adjustment);
}

bool modelnodehead::IsRenderProperty(int property) const {
  return AnyMeshHas(*this, property);
}

bool modelnodehead::SetQueueSequence(int s) {
  SetSequence(s);
  return true;
}

}  // namespace glimmora::sticker::model3d
