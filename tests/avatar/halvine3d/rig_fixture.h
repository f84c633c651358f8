#pragma once
// A small humanoid skeleton file for the skeleton-node tests, loaded as the skeleton loader loads
// one: hips at (0, 1, 0) with four spine bones above, the thighs at (-0.1, 1, 0) and (0.1, 1, 0),
// arms out to the sides with the elbows bent forward (so each arm has a bend axis), a head, and a
// twist bone under each upper arm and forearm. Several bones have bind rotations of their own, so
// a bone's bind world rotation is not the identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "maths/maths.h"
#include "platform/meshfile/mesh_data.h"
#include "render/defaults/defined.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::halvine3d {

meshfile::Skeleton HumanoidSkeleton();
// The 14 pose-bone names, the spine and the twist entries of HumanoidSkeleton.
std::vector<std::string> PoseBoneNames();
std::vector<std::string> SpineNames();
std::vector<std::string> TwistNames();

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // A node named, given the rig's resource and bound, as the skeleton loader makes one.
  std::shared_ptr<SkeletonNode> MakeSkeleton();
  // The bind positions of the 14 pose bones.
  static std::vector<maths::vector3> BindPoints(const SkeletonNode& node);
  // Every joint's world rotation and position, by joint name.
  static std::vector<std::pair<maths::Quaternion, maths::vector3>> JointStates(SkeletonNode& node);

  testing::TempDir folder;
  std::string skeletonPath;
};

// The angle in degrees between two rotations.
double AngleBetween(const maths::Quaternion& a, const maths::Quaternion& b);

}  // namespace glimmora::avatar::halvine3d
