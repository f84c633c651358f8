/*
 * Keeps the fit's three inputs together: they are replaced as a set after one size check, so bone
 * length i goes with joint pair i.
 */
#include "platform/posepipeline/skeletonfit_pos.h"

#include <string>

#include "core/logging.h"

namespace glimmora::posepipeline {

bool skeletonfit_pos::Initialize(std::vector<double> lengths, std::vector<std::pair<int, int>> pairs,
                                 const Eigen::Matrix4d& viewmat) {
  // Checked before anything moves, so a refused call leaves earlier inputs intact.
  if (lengths.size() != pairs.size()) {
    core::ERROR("skeletonfit_pos.Initialize: " + std::to_string(lengths.size()) + " bone lengths for " +
                std::to_string(pairs.size()) + " joint pairs");
    return false;
  }
  lengths_ = std::move(lengths);
  pairs_ = std::move(pairs);
  view_ = viewmat;
  initialized_ = true;
  return true;
}

}  // namespace glimmora::posepipeline
