/*
 * Writes the humanoid rig to a skeleton file in a temporary folder, builds skeleton nodes from
 * that file and reads their joints back as plain values that can be compared before and after a
 * pose. SetUp has to run first, since every node made here loads the file it wrote.
 */
#include "rig_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/meshfile/mesh_file.h"

namespace glimmora::avatar::halvine3d {
void RigTest::SetUp() {
  render::SetDefaultSceneName("glimmoraScene");
  skeletonPath = folder / "humanoid.skeleton";
  std::string error;
  ASSERT_TRUE(meshfile::WriteFileBytes(skeletonPath, meshfile::EncodeSkeleton(HumanoidSkeleton()), error))
      << error;
}

std::shared_ptr<SkeletonNode> RigTest::MakeSkeleton() {
  auto node = std::make_shared<SkeletonNode>();
  // Names first, then the resource, then the bind pose, which needs the loaded joints.
  node->SetPoseEstimateBoneNames("Hips", SpineNames(), PoseBoneNames());
  node->SetBoneTwist(TwistNames());
  node->CreateResource(skeletonPath, 1, "", {});
  node->BindPose();
  return node;
}

std::vector<maths::vector3> RigTest::BindPoints(const SkeletonNode& node) {
  std::vector<maths::vector3> points;
  // A bone without a bind position becomes the origin, so the indices still match the pose bones.
  for (const auto& p : node.Tpos) points.push_back(p.value_or(maths::vector3(0.0f)));
  return points;
}

std::vector<std::pair<maths::Quaternion, maths::vector3>> RigTest::JointStates(SkeletonNode& node) {
  std::vector<std::pair<maths::Quaternion, maths::vector3>> states;
  // The states follow the order of GetJointNames, so two snapshots of one node can be compared
  // index by index.
  for (const std::string& name : node.GetJointNames()) {
    auto joint = node.GetJoint(name);
    states.emplace_back(joint->GetWorldRotation(), joint->GetWorldPosition());
  }
  return states;
}

double AngleBetween(const maths::Quaternion& a, const maths::Quaternion& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
  // lift the product just above 1, where acos gives no number, hence the cap.
  const double d =
      std::min(1.0, std::abs(static_cast<double>(glm::dot(glm::normalize(a), glm::normalize(b)))));
  return glm::degrees(2.0 * std::acos(d));
}

}  // namespace glimmora::avatar::halvine3d
