/*
 * Checks that the solver recovers a head's position and rotation from landmarks alone. Synthetic
 * faces are made from known poses and the fixture's view size, passed to the estimator, and its
 * postures are compared with those poses by index. The faces must be made with the view that
 * Initialize saw, because the intrinsics are fixed there and later view changes do not alter them.
 */
#include "detection/pose/pnp_posture.h"

#include <gtest/gtest.h>

#include "detection/support/synthetic_faces.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection {
namespace {
using testing::HeadPose;

class PnpPostureTest : public ::testing::Test {
 protected:
  PnpPostureTest() { estimator.Initialize(); }
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  FrameSize view{720.0f, 1280.0f};
  // Reads the view at the moment of the call, so a test can change it later. The constructor body
  // runs after view is set, so Initialize sees 720 x 1280.
  pnpposture estimator{[this] { return view; }};
};

// ASSERT_TRUE leaves only this helper, not the calling test; it guards the dereferences below.
void ExpectPosture(const std::optional<Posture>& actual, const HeadPose& truth) {
  ASSERT_TRUE(actual);
  EXPECT_LT(glm::distance(actual->position, truth.position), 1e-4f);
  EXPECT_LT(testing::AngleBetweenDeg(actual->rotation, testing::RotationOf(truth)), 1e-2);
}

// The full pose from the landmarks alone: the angles are not read.
TEST_F(PnpPostureTest, RecoversThePoseFromSixLandmarksWithoutTheAngles) {
  const HeadPose poses[] = {{0, 0, 0, {0.0f, 0.0f, -0.5f}},
                            {60, 0, 0, {0.05f, -0.1f, -0.55f}},
                            {0, -60, 15, {-0.05f, 0.1f, -0.5f}},
                            {-45, 45, -20, {0.0f, 0.0f, -0.35f}}};
  FaceList faces;
  for (const HeadPose& p : poses) {
    faces.push_back(testing::SolverFace(p, view));
    faces.back()->picthrollyaw = maths::vector3(80.0f, -80.0f, 80.0f);  // wrong angles change nothing
  }
  estimator.Update(faces);
  ASSERT_EQ(estimator.GetPostures().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectPosture(estimator.GetPostures()[i], poses[i]);
  }
}

TEST_F(PnpPostureTest, EstimatesAnewOnEveryUpdateWithTheIntrinsicsOfInitialize) {
  const HeadPose first{0, 0, 0, {0.0f, 0.0f, -0.5f}}, moved{30, 20, 0, {0.1f, 0.05f, -0.8f}};
  estimator.Update({testing::SolverFace(first, view)});
  ExpectPosture(estimator.GetPostures().at(0), first);
  estimator.Update({testing::SolverFace(moved, view)});
  ASSERT_EQ(estimator.GetPostures().size(), 1u);
  ExpectPosture(estimator.GetPostures()[0], moved);
  view = {1280.0f, 720.0f};  // the view changes; the intrinsics do not
  // The centre (360, 640) is half of the 720 x 1280 view; the swapped view would give (640, 360).
  EXPECT_EQ(estimator.GetIntrinsic(), (pnp::Intrinsics{1280.0, 1280.0, 360.0, 640.0}));
  estimator.Update({});
  EXPECT_TRUE(estimator.GetPostures().empty());
}

}  // namespace
}  // namespace glimmora::detection
