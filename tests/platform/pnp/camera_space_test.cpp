/*
 * Checks the camera-space conventions with points whose pixels can be worked out by hand, and the
 * rotation order of YawPitchRoll with quarter turns of the axes. Camera space looks down negative
 * z with y up, while a vision pose has z ahead and y down; ToCameraPose joins the two, and the
 * test holds it to giving the same pixels on both sides.
 */
#include "platform/pnp/camera_space.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/pnp/yaw_pitch_roll.h"

namespace glimmora::pnp {
namespace {

// Pi over two, so each turn below is 90 degrees and carries one axis onto another.
constexpr double kHalfTurn = std::numbers::pi / 2.0;

void ExpectNear(const Eigen::Vector3d& actual, const Eigen::Vector3d& expected) {
  EXPECT_NEAR((actual - expected).norm(), 0.0, 1e-12) << actual.transpose() << " vs " << expected.transpose();
}

TEST(CameraSpace, TheCameraLooksDownNegativeZWithYUpAndPixelYDown) {
  // The focal lengths differ, so a projection that mixed up the two axes would miss the expected
  // pixel.
  const Intrinsics k{1000.0, 900.0, 320.0, 240.0};
  const auto ahead = ProjectToPixels(k, {0.0, 0.0, -2.0});
  ASSERT_TRUE(ahead);
  EXPECT_EQ(*ahead, Point2(320.0, 240.0));
  // Right and up of the axis in camera space is right and up in the image: a larger u, a smaller v.
  const auto rightUp = ProjectToPixels(k, {0.2, 0.1, -2.0});
  ASSERT_TRUE(rightUp);
  EXPECT_DOUBLE_EQ(rightUp->x(), 320.0 + 1000.0 * 0.1);
  EXPECT_DOUBLE_EQ(rightUp->y(), 240.0 - 900.0 * 0.05);
  // A point in the camera's own plane has no depth to divide by, and one at positive z lies behind
  // it; both answer nothing instead of a pixel.
  EXPECT_FALSE(ProjectToPixels(k, {0.0, 0.0, 0.0}));
  EXPECT_FALSE(ProjectToPixels(k, {0.1, 0.1, 1.0}));
}

TEST(CameraSpace, AVisionPoseSeesEveryPointWhereItsCameraPoseDoes) {
  const Intrinsics k{1280.0, 1280.0, 640.0, 360.0};
  VisionPose vision;
  vision.rotation = Eigen::AngleAxisd(0.4, Eigen::Vector3d(0.3, -1.0, 0.2).normalized()).toRotationMatrix();
  vision.translation = {0.05, -0.02, 0.6};
  const CameraPose camera = ToCameraPose(vision);
  for (const Point3& p : Points3{{0.0, 0.0, 0.0}, {0.04, 0.05, 0.02}, {-0.03, -0.05, 0.06}}) {
    // The expected pixel is worked out entirely in vision space, where depth is +z and v grows
    // with y, without passing through ToCameraPose.
    const Eigen::Vector3d v = vision.rotation * p + vision.translation;
    const Point2 expected(k.cx + k.fx * v.x() / v.z(), k.cy + k.fy * v.y() / v.z());
    const auto seen = ProjectModelPoint(k, camera, p);
    ASSERT_TRUE(seen);
    EXPECT_NEAR((*seen - expected).norm(), 0.0, 1e-9);
  }
}

TEST(YawPitchRoll, TurnsAboutYThenXThenZAppliedRollFirst) {
  const Eigen::Vector3d forward = Eigen::Vector3d::UnitZ();
  ExpectNear(YawPitchRoll(kHalfTurn, 0.0, 0.0) * forward, Eigen::Vector3d::UnitX());
  ExpectNear(YawPitchRoll(0.0, kHalfTurn, 0.0) * forward, -Eigen::Vector3d::UnitY());
  ExpectNear(YawPitchRoll(0.0, 0.0, kHalfTurn) * Eigen::Vector3d::UnitX(), Eigen::Vector3d::UnitY());
  // Three different non-zero angles, because turns about different axes do not commute and a wrong
  // order would give another matrix.
  const Eigen::Matrix3d composed =
      (Eigen::AngleAxisd(0.3, Eigen::Vector3d::UnitY()) * Eigen::AngleAxisd(-0.5, Eigen::Vector3d::UnitX()) *
       Eigen::AngleAxisd(0.7, Eigen::Vector3d::UnitZ()))
          .toRotationMatrix();
  EXPECT_TRUE(YawPitchRoll(0.3, -0.5, 0.7).toRotationMatrix().isApprox(composed, 1e-12));
}

}  // namespace
}  // namespace glimmora::pnp
