// The two skinning kinds on vertices: a joint turned alone moves its vertices the same way in both;
// halfway between an unturned joint and one twisted by 180 degrees, matrix skinning collapses the
// vertex onto the axis while dual-quaternion skinning keeps its distance from it.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tamrixcore/mesh_deformation.h"

namespace glimmora::tamrixcore {
namespace {

meshfile::SkinWeights Weights(std::initializer_list<std::pair<std::uint16_t, float>> influences) {
  meshfile::SkinWeights skin;
  skin.joints = {"a", "b"};
  for (auto [joint, weight] : influences) {
    skin.indices.push_back(joint);
    skin.weights.push_back(weight);
  }
  while (skin.indices.size() < 4) {
    skin.indices.push_back(0);
    skin.weights.push_back(0.0f);
  }
  return skin;
}

using Skinning = void (*)(const meshfile::SkinWeights&, std::span<const maths::Matrix44>, std::vector<float>&,
                          std::vector<float>*);

TEST(MeshDeformation, OneJointMovesItsVerticesAlikeInBothKinds) {
  const maths::Matrix44 turn = glm::translate(maths::Matrix44(1.0f), {0, 1, 0}) *
                               glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), maths::vector3(0, 0, 1)));
  const maths::Matrix44 joints[2] = {maths::Matrix44(1.0f), turn};
  for (Skinning skinning : {&SkinWithMatrices, &SkinWithDualQuaternions}) {
    std::vector<float> positions = {1, 0, 0}, normals = {1, 0, 0};
    skinning(Weights({{1, 1.0f}}), std::span<const maths::Matrix44>(joints), positions, &normals);
    EXPECT_NEAR(positions[0], 0.0f, 1e-5f);
    EXPECT_NEAR(positions[1], 2.0f, 1e-5f);
    EXPECT_NEAR(normals[1], 1.0f, 1e-5f);
  }
}

TEST(MeshDeformation, DualQuaternionsKeepTheVolumeOfATwistedJoint) {
  const maths::Matrix44 twist = glm::mat4_cast(glm::angleAxis(glm::radians(180.0f), maths::vector3(1, 0, 0)));
  const maths::Matrix44 joints[2] = {maths::Matrix44(1.0f), twist};
  const auto halfway = Weights({{0, 0.5f}, {1, 0.5f}});
  std::vector<float> matrix = {0, 1, 0}, dual = {0, 1, 0};
  SkinWithMatrices(halfway, joints, matrix, nullptr);
  SkinWithDualQuaternions(halfway, joints, dual, nullptr);
  EXPECT_NEAR(glm::length(maths::vector3(matrix[0], matrix[1], matrix[2])), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(maths::vector3(dual[0], dual[1], dual[2])), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace glimmora::tamrixcore
