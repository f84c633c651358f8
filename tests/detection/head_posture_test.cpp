#include "detection/pose/head_posture.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "detection/support/synthetic_faces.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection {
namespace {
using testing::HeadPose;

constexpr FrameSize kFrame{720.0f, 1280.0f};

// The main camera: at the origin looking down -z, y up, a real-camera projection near 0.01, far 20.
ViewProjCamera MainCamera() {
  const maths::Matrix44 view =
      glm::lookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
  return ViewProjCamera(glm::perspective(glm::radians(60.0f), kFrame.x / kFrame.y, 0.01f, 20.0f) * view);
}

class HeadPostureTest : public ::testing::Test {
 protected:
  HeadPostureTest() { estimator.Initialize(); }
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  ViewProjCamera camera = MainCamera();
  headposture estimator;
};

TEST_F(HeadPostureTest, TurnsTheHeadByItsAnglesAndPutsItsNoseOnThePickRay) {
  const HeadPose poses[] = {{0, 0, 0, {0.0f, 0.0f, -0.5f}},
                            {40, -15, 10, {0.08f, -0.05f, -0.6f}},
                            {-30, 25, -5, {-0.1f, 0.1f, -0.8f}}};
  FaceList faces;
  for (const HeadPose& p : poses) faces.push_back(testing::RayFace(p, camera, kFrame));
  estimator.Update(faces, &camera);
  ASSERT_EQ(estimator.GetPostures().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::optional<Posture>& posture = estimator.GetPostures()[i];
    ASSERT_TRUE(posture);
    EXPECT_LT(testing::AngleBetweenDeg(posture->rotation, testing::RotationOf(poses[i])), 1e-3);
    const maths::vector3 noseTip =
        posture->position + posture->rotation * maths::vector3(0.0f, 0.02159f, 0.06191f);
    const CameraRay ray = camera.PickRay(faces[i]->Keypoint[46]);
    EXPECT_LT(glm::length(glm::cross(glm::normalize(noseTip - ray.origin), ray.direction)), 1e-4f);
  }
}

// The distance comes from the eyes' spread against the model pair seen one unit away: it grows in
// proportion to the head's distance (the ray starts at the near plane and the model's eyes sit behind
// its nose, so the posture is set back by a fixed amount).
TEST_F(HeadPostureTest, PlacesAFartherHeadFartherInProportion) {
  std::vector<float> placed;
  for (const float depth : {0.5f, 1.0f, 2.0f}) {
    estimator.Update({testing::RayFace({0, 0, 0, {0.0f, 0.0f, -depth}}, camera, kFrame)}, &camera);
    ASSERT_TRUE(estimator.GetPostures().at(0));
    placed.push_back(-estimator.GetPostures()[0]->position.z);
  }
  EXPECT_NEAR(placed[2] - placed[1], 2.0f * (placed[1] - placed[0]), 0.01f);
  EXPECT_NEAR(placed[2] - placed[1], 1.0f, 0.05f);
}

TEST_F(HeadPostureTest, WithoutACameraEveryFaceHasAnEmptyEntry) {
  estimator.Update({testing::RayFace({0, 0, 0, {0.0f, 0.0f, -0.5f}}, camera, kFrame), nullptr}, nullptr);
  ASSERT_EQ(estimator.GetPostures().size(), 2u);
  EXPECT_FALSE(estimator.GetPostures()[0]);
  EXPECT_FALSE(estimator.GetPostures()[1]);
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "headposture: no posture for face 1: no main camera"));
}

TEST(PickRay, RunsFromTheNearPlaneThroughTheScreenPoint) {
  glimmora::testing::TestRuntime rt;
  const ViewProjCamera camera = MainCamera();
  const CameraRay centre = camera.PickRay({0.0f, 0.0f});
  EXPECT_NEAR(centre.origin.z, -0.01f, 1e-5f);
  EXPECT_LT(glm::distance(centre.direction, maths::vector3(0.0f, 0.0f, -1.0f)), 1e-5f);
  const CameraRay corner = camera.PickRay({1.0f, 1.0f});  // right and up
  EXPECT_GT(corner.direction.x, 0.0f);
  EXPECT_GT(corner.direction.y, 0.0f);
}

}  // namespace
}  // namespace glimmora::detection
