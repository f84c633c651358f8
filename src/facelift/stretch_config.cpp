/*
 * Turns a reshape type number into its stretch name by its distance from STRETCH_DEFORM_INDEX,
 * answering nothing outside kStretchNames.
 */
#include "facelift/stretch_config.h"

#include "platform/face/reshape_manager.h"

namespace glimmora::facelift {

std::optional<std::string_view> StretchName(std::int64_t type) {
  const std::int64_t position = type - face::ReshapeManager::STRETCH_DEFORM_INDEX;
  if (position < 0 || position >= static_cast<std::int64_t>(kStretchNames.size())) return std::nullopt;
  return kStretchNames[static_cast<std::size_t>(position)];
}

}  // namespace glimmora::facelift
