#pragma once
// A small humanoid skeleton for the skeleton-node tests and benchmark: hips at (0, 1, 0) with four
// spine bones above, the thighs at (-0.1, 1, 0) and (0.1, 1, 0), arms out to the sides with the
// elbows bent (so each arm has a bend axis), a head, and a twist bone under each upper arm and
// forearm. Several bones have bind rotations of their own, so a bone's bind world rotation is not
// the identity.
#include <string>
#include <vector>

#include "platform/meshfile/mesh_data.h"

namespace glimmora::avatar::halvine3d {

meshfile::Skeleton HumanoidSkeleton();
// The 14 pose-bone names, the spine and the twist entries of HumanoidSkeleton.
std::vector<std::string> PoseBoneNames();
std::vector<std::string> SpineNames();
std::vector<std::string> TwistNames();

}  // namespace glimmora::avatar::halvine3d
