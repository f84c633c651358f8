#include "maths/yaw_pitch_roll.h"

#include <gtest/gtest.h>

#include "platform/pnp/yaw_pitch_roll.h"

namespace glimmora::maths {
namespace {

// The ray-based estimator turns heads with the maths module's rotation and the solvers with their
// own; both must be the same rotation.
TEST(YawPitchRoll, TheMathsModuleAndTheSolversTurnAlike) {
  for (const auto& [yaw, pitch, roll] :
       {std::tuple{0.0f, 0.0f, 0.0f}, std::tuple{1.0f, 0.0f, 0.0f}, std::tuple{0.0f, -0.8f, 0.0f},
        std::tuple{0.0f, 0.0f, 0.6f}, std::tuple{-1.05f, 1.05f, 0.3f}, std::tuple{0.4f, -0.2f, -2.0f}}) {
    const Quaternion q = YawPitchRoll(yaw, pitch, roll);
    const Eigen::Quaterniond e = pnp::YawPitchRoll(yaw, pitch, roll);
    for (const vector3 v :
         {vector3(1, 0, 0), vector3(0, 1, 0), vector3(0, 0, 1), vector3(0.3f, -0.5f, 0.8f)}) {
      const vector3 a = q * v;
      const Eigen::Vector3d b = e * Eigen::Vector3d(v.x, v.y, v.z);
      EXPECT_NEAR(a.x, b.x(), 1e-6);
      EXPECT_NEAR(a.y, b.y(), 1e-6);
      EXPECT_NEAR(a.z, b.z(), 1e-6);
    }
  }
}

}  // namespace
}  // namespace glimmora::maths
