#pragma once
// The skeleton-node tests' fixture: the humanoid rig written as a skeleton file and loaded as the
// skeleton loader loads one.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The rig's joint names as the colliders' tracked bones call them ("Bip001 Head", ...): the name
// a skeleton file written for the loader gives the joint.
inline std::string TrackedBoneName(const std::string& name) {
  static const std::vector<std::pair<std::string, std::string>> renamed{
      {"Head", "Bip001 Head"},    {"RForeArm", "Bip001 R Forearm"}, {"LForeArm", "Bip001 L Forearm"},
      {"LCalf", "Bip001 L Calf"}, {"RCalf", "Bip001 R Calf"},       {"Spine1", "Bip001 Spine1"}};
  for (const auto& [from, to] : renamed)
    if (from == name) return to;
  return name;
}

// A JSON list of the names, each as TrackedBoneName gives it.
inline std::string TrackedBoneList(const std::vector<std::string>& names) {
  std::string out = "[";
  for (const std::string& name : names)
    out += (out.size() > 1 ? ", \"" : "\"") + TrackedBoneName(name) + "\"";
  return out + "]";
}

}  // namespace glimmora::avatar::halvine3d
