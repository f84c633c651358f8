#pragma once
// The skeleton-node tests' fixture: the humanoid rig written as a skeleton file and loaded as the
// skeleton loader loads one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "humanoid_rig.h"
#include "maths/maths.h"
#include "platform/meshfile/mesh_data.h"
#include "render/defaults/defined.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::halvine3d {

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // A node named, given the rig's resource and bound, as the skeleton loader makes one.
  std::shared_ptr<SkeletonNode> MakeSkeleton();
  // The bind positions of the 14 pose bones.
  static std::vector<maths::vector3> BindPoints(const SkeletonNode& node);
  // Every joint's world rotation and position, by joint name.
  static std::vector<std::pair<maths::Quaternion, maths::vector3>> JointStates(SkeletonNode& node);

  glimmora::testing::TempDir folder;
  std::string skeletonPath;
};

// The angle in degrees between two rotations.
double AngleBetween(const maths::Quaternion& a, const maths::Quaternion& b);

}  // namespace glimmora::avatar::halvine3d
