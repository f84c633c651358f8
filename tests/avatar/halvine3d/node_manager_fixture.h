#pragma once
// The node manager's tests: the runtime's facade and node manager, and packages written for each test
// into a folder of its own beside copies of the fixture package's meshes (tests/data/avatar/pkg/top),
// so that a test loads the items it names ("top", "pants" excluding "dress", ...) through the facade.
// Skeletons: the test-case root's default skeleton (joints m_avg_*, "m_avg_Neck" among them, scale on),
// that skeleton with inverse kinematics on its right arm, and the humanoid rig (no "m_avg_Neck"), its
// tracked bones under their tracked names, with a capsule on the right forearm.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/node_manager.h"
#include "maths/maths.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class NodeManagerTest : public ::testing::Test {
 protected:
  NodeManagerTest();

  // One item entry: its type, its meshes (files of the fixture package) and its exclusion list.
  static std::string Item(const std::string& type, const std::vector<std::string>& meshes,
                          const std::optional<std::vector<std::string>>& exclusion = std::nullopt);
  // Writes a package file of these item entries and loads it with LoadResource.
  void LoadItems(const std::vector<std::string>& items);

  enum class Skeleton { Default, DefaultWithIK, Humanoid, HumanoidWithIK };
  // Loads that skeleton through the facade (with inverse kinematics for the ...WithIK forms).
  void LoadSkeleton(Skeleton skeleton);

  // The 14 pose points of the skeleton's bind pose (its Tpos), the right arm then raised straight up
  // from the shoulder, as a list of lists of three numbers.
  static std::vector<maths::vector3> RaisedRightArm(const SkeletonNode& node);
  static value::Value PointList(const std::vector<maths::vector3>& points);
  // Every joint's world rotation and position.
  static std::vector<std::pair<maths::Quaternion, maths::vector3>> JointStates(SkeletonNode& node);

  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  halvine3D& facade_;
  NodeManager& manager_;
  glimmora::testing::TempDir dir_;

 private:
  int packages_ = 0;
};

}  // namespace glimmora::avatar::halvine3d
