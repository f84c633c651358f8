/*
 * Keeps the latest pixel streams for each texture id.
 */
#include "detection_sources/host_camera_frames.h"

#include <utility>

namespace glimmora::detection_sources {

void HostCameraFrames::Hand(std::uint32_t textureId, HandedCameraFrame frame) {
  frames_.insert_or_assign(textureId, std::move(frame));
}

// The pointer leads into the map, so a later Hand for the same id changes what it shows.
const HandedCameraFrame* HostCameraFrames::For(std::uint32_t textureId) const {
  auto found = frames_.find(textureId);
  return found == frames_.end() ? nullptr : &found->second;
}

}  // namespace glimmora::detection_sources
