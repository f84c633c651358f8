/*
 * Update copies the faces held in the shared state into the shell, and the getters read that copy,
 * so faces fed later show only after the next Update.
 */
#include "platform/mlservice/pelk_shell.h"

namespace glimmora::mlservice {

void PelkShell::Update(const tamrixcore::PixelStreamPtr& stream) {
  ++state_->runs;
  state_->lastStream = stream;
  found_ = stream ? state_->faces : std::vector<TrackedFace>{};
}

std::vector<double> PelkShell::GetLandmark(std::int64_t i) const {
  // Faces count from 1, so face 1 is found_[0].
  if (i < 1 || static_cast<std::size_t>(i) > found_.size()) return {};
  return found_[static_cast<std::size_t>(i - 1)].landmarks;
}

std::optional<maths::vector3> PelkShell::GetAngular(std::int64_t i) const {
  if (i < 1 || static_cast<std::size_t>(i) > found_.size()) return std::nullopt;
  return found_[static_cast<std::size_t>(i - 1)].angles;
}

}  // namespace glimmora::mlservice
