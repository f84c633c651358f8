// The face tracker: the head pose fitted to landmarks seen under known poses, the projection it
// takes, and what it refuses.
#include "detection/face_mesh/bilinear_tracking.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/head_model.h"
#include "platform/pnp/camera_space.h"

namespace glimmora::detection {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

std::vector<float> Landmarks(const pnp::Intrinsics& intrinsics, const pnp::CameraPose& pose) {
  std::vector<float> landmarks(480, -1.0f);
  for (const HeadModelPoint& m : kHeadModelPoints) {
    auto pixel = pnp::ProjectModelPoint(intrinsics, pose, {m.x, m.y, m.z});
    EXPECT_TRUE(pixel);
    landmarks[2 * m.landmark] = static_cast<float>(pixel->x());
    landmarks[2 * m.landmark + 1] = static_cast<float>(pixel->y());
  }
  return landmarks;
}

bool Track(BilinearTracking& tracker, const std::vector<float>& landmarks) {
  return tracker.Track(false, maths::vector3(0.0f), landmarks, std::vector<float>(106, 1.0f), {}, {}, 0.0f);
}

class Tracking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tracker.Init(kWidth, kHeight, true, "c.json", "m.bin", "g.json"));
    projection = glm::perspective(glm::radians(45.0f), float(kWidth) / kHeight, 0.1f, 100.0f);
    ASSERT_TRUE(tracker.SetProjMat(kWidth, kHeight, projection));
    intrinsics = {projection[0][0] * kWidth / 2.0, projection[1][1] * kHeight / 2.0, kWidth / 2.0,
                  kHeight / 2.0};
  }
  BilinearTracking tracker;
  maths::Matrix44 projection;
  pnp::Intrinsics intrinsics;
};

TEST_F(Tracking, TheFittedPoseIsThePoseTheLandmarksWereSeenUnder) {
  struct Case {
    double x, y, z, yaw, pitch;
  };
  for (const Case& c :
       {Case{0, 0, -0.45, 0, 0}, Case{0.05, 0.03, -0.6, 30, -15}, Case{-0.1, -0.05, -0.8, -40, 20}}) {
    SCOPED_TRACE(c.yaw);
    pnp::CameraPose pose;
    pose.position = {c.x, c.y, c.z};
    pose.rotation = Eigen::AngleAxisd(c.yaw * std::numbers::pi / 180, Eigen::Vector3d::UnitY()) *
                    Eigen::AngleAxisd(c.pitch * std::numbers::pi / 180, Eigen::Vector3d::UnitX());
    ASSERT_TRUE(Track(tracker, Landmarks(intrinsics, pose)));
    const maths::vector3 t = *tracker.GetTranslation();
    EXPECT_NEAR(t.x, c.x, 1e-3);
    EXPECT_NEAR(t.y, c.y, 1e-3);
    EXPECT_NEAR(t.z, c.z, 5e-3);
    const glm::quat q = tracker.GetRotation()->ToQuaternion();
    const Eigen::Quaterniond got(q.w, q.x, q.y, q.z);
    EXPECT_LT(got.angularDistance(pose.rotation), 0.01);
  }
  EXPECT_EQ(tracker.GetTrackingVertices().size(), kFaceMeshVertexCount * 3);
  EXPECT_EQ(tracker.GetScale(), 1.0f);
}

TEST_F(Tracking, ResetForgetsTheFaceAndBadInputIsRefused) {
  pnp::CameraPose pose;
  pose.position = {0, 0, -0.5};
  ASSERT_TRUE(Track(tracker, Landmarks(intrinsics, pose)));
  tracker.Reset();
  EXPECT_FALSE(tracker.GetTranslation());
  EXPECT_FALSE(tracker.GetRotation());
  EXPECT_FALSE(Track(tracker, std::vector<float>(100, 1.0f))) << "fewer than the 106 basic points";
  EXPECT_FALSE(Track(tracker, std::vector<float>(480, 5.0f))) << "all points in one place";
  EXPECT_FALSE(tracker.GetTranslation());

  EXPECT_FALSE(tracker.SetProjMat(kWidth, kHeight, glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f)));
  EXPECT_FALSE(tracker.SetProjMat(0, kHeight, projection));
  ASSERT_TRUE(Track(tracker, Landmarks(intrinsics, pose))) << "refused matrices keep the projection";
  EXPECT_NEAR(tracker.GetTranslation()->z, -0.5, 5e-3);

  BilinearTracking fresh;
  EXPECT_FALSE(Track(fresh, Landmarks(intrinsics, pose))) << "nothing is tracked before Init";
  EXPECT_FALSE(fresh.Init(0, 0, true, "", "", ""));
  EXPECT_TRUE(fresh.Init(kWidth, kHeight, true, "c.json", "m.bin", "g.json", "r.json"));
  EXPECT_EQ(fresh.Files().rigidPrior, "r.json") << "the face image behaviour's rigid prior is kept";
  EXPECT_EQ(tracker.Files().global, "g.json");
}

}  // namespace
}  // namespace glimmora::detection
