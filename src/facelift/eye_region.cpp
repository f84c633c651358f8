/*
 * Builds the list of landmark indices for eye warps, adding the extra points only when the list
 * holds them.
 */
#include "facelift/eye_region.h"

namespace glimmora::facelift {

std::vector<std::size_t> EyeRegionIndices(std::size_t num) {
  std::vector<std::size_t> ids = {0, 1, 2, 104, 105};
  for (std::size_t id = 30; id <= 79; ++id) ids.push_back(id);
  if (num >= 240)
    for (std::size_t id = 106; id <= 149; ++id) ids.push_back(id);
  return ids;
}

}  // namespace glimmora::facelift
