#include "detection/pose/trans_posture.h"

#include <gtest/gtest.h>

#include "detection/pose/head_model.h"
#include "detection/support/synthetic_faces.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::detection {
namespace {
using testing::HeadPose;

constexpr FrameSize kView{1280.0f, 720.0f};

class TransPostureTest : public ::testing::Test {
 protected:
  TransPostureTest() {
    estimator.SetViewSizeSource([this] { return view; });
    estimator.Initialize();
  }
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  FrameSize view = kView;
  transposture& estimator = rt->Get<transposture>();
};

void ExpectPosture(const std::optional<Posture>& actual, const HeadPose& truth) {
  ASSERT_TRUE(actual);
  EXPECT_LT(glm::distance(actual->position, truth.position), 1e-4f);
  EXPECT_LT(testing::AngleBetweenDeg(actual->rotation, testing::RotationOf(truth)), 1e-3);
}

TEST_F(TransPostureTest, OneServicePerRuntime) {
  EXPECT_EQ(&rt->Get<transposture>(), &estimator);
  glimmora::testing::TestRuntime other;
  EXPECT_NE(&other->Get<transposture>(), &estimator);
}

TEST_F(TransPostureTest, PlacesEveryFaceInOrderFromItsLandmarksAndAngles) {
  const HeadPose poses[] = {{0, 0, 0, {0.0f, 0.0f, -0.5f}},
                            {50, -20, 10, {0.12f, 0.05f, -0.6f}},
                            {-60, 60, -5, {-0.1f, -0.04f, -0.45f}}};
  FaceList faces;
  for (const HeadPose& p : poses) faces.push_back(testing::SolverFace(p, view));
  estimator.Update(faces);
  ASSERT_EQ(estimator.GetPostures().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectPosture(estimator.GetPostures()[i], poses[i]);
  }
  EXPECT_FALSE(logs.Contains(corelib::LogLevel::Error, "transposture"));
}

TEST_F(TransPostureTest, PosturesStayUntilReset) {
  const HeadPose first{10, 0, 0, {0.0f, 0.0f, -0.5f}}, moved{-20, 10, 0, {0.1f, 0.0f, -0.7f}};
  estimator.Update({testing::SolverFace(first, view), testing::SolverFace(first, view)});
  const PostureList cached = estimator.GetPostures();
  estimator.Update({testing::SolverFace(moved, view)});  // the faces moved, one has gone
  ASSERT_EQ(estimator.GetPostures().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(estimator.GetPostures()[i]->position, cached[i]->position);
    EXPECT_EQ(estimator.GetPostures()[i]->rotation, cached[i]->rotation);
  }
  estimator.Reset();
  EXPECT_TRUE(estimator.GetPostures().empty());
  estimator.Update({testing::SolverFace(moved, view)});
  ASSERT_EQ(estimator.GetPostures().size(), 1u);
  ExpectPosture(estimator.GetPostures()[0], moved);
}

TEST_F(TransPostureTest, AFrameWithoutFacesLeavesTheListEmptyAndTheNextUpdateEstimates) {
  estimator.Update({});
  EXPECT_TRUE(estimator.GetPostures().empty());
  const HeadPose pose{0, 0, 0, {0.0f, 0.0f, -0.5f}};
  estimator.Update({testing::SolverFace(pose, view)});
  ASSERT_EQ(estimator.GetPostures().size(), 1u);
  ExpectPosture(estimator.GetPostures()[0], pose);
}

TEST_F(TransPostureTest, IntrinsicsFollowTheResizedView) {
  EXPECT_EQ(estimator.GetIntrinsic(), (pnp::Intrinsics{1280.0, 1280.0, 640.0, 360.0}));
  estimator.OnResizeView(720.0f, 1280.0f);
  EXPECT_EQ(estimator.GetIntrinsic(), (pnp::Intrinsics{1280.0, 1280.0, 360.0, 640.0}));
  estimator.OnResizeView(1280.0f, 720.0f);
  EXPECT_EQ(estimator.GetIntrinsic(), (pnp::Intrinsics{1280.0, 1280.0, 640.0, 360.0}));
  estimator.OnResizeView(0.0f, 720.0f);  // refused with a logged error
  EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "transposture: the render view"));
  EXPECT_EQ(estimator.GetIntrinsic(), (pnp::Intrinsics{1280.0, 1280.0, 640.0, 360.0}));
}

TEST_F(TransPostureTest, LandmarksConvertWithTheCurrentRenderView) {
  view = {720.0f, 1280.0f};
  auto face = testing::SolverFace({0, 0, 0, {0.0f, 0.0f, -0.5f}}, view);
  face->Keypoint[52] = {0.0f, 0.0f};
  estimator.Update({face});
  ASSERT_EQ(estimator.GetPointArray().size(), 5u);
  EXPECT_EQ(estimator.GetPointArray()[0], pnp::Point2(360.0, 640.0));
  // Same landmarks, another view: other pixels.
  view = {1080.0f, 1920.0f};
  estimator.Reset();
  estimator.Update({face});
  EXPECT_EQ(estimator.GetPointArray()[0], pnp::Point2(540.0, 960.0));
}

TEST_F(TransPostureTest, WithoutASourceTheViewIsTheResizedOne) {
  glimmora::testing::TestRuntime own;
  transposture& unwired = own->Get<transposture>();
  unwired.OnResizeView(720.0f, 1280.0f);
  unwired.Initialize();
  const HeadPose pose{15, -10, 0, {0.02f, 0.0f, -0.5f}};
  unwired.Update({testing::SolverFace(pose, {720.0f, 1280.0f})});
  ASSERT_EQ(unwired.GetPostures().size(), 1u);
  ExpectPosture(unwired.GetPostures()[0], pose);
}

TEST(HeadModel, PointsAndLandmarksAreTheModelsOwn) {
  struct Expected {
    double x, y, z;
    int landmark;
  };
  const Expected expected[] = {{-0.04175, 0.04588, 0.02506, 52}, {-0.01688, 0.0449, 0.03133, 55},
                               {0.04174, 0.04588, 0.02506, 61},  {0.01688, 0.0449, 0.03133, 58},
                               {0.0, 0.017, 0.0633, 46},         {0.0, -0.05148, 0.04432, 16}};
  ASSERT_EQ(kHeadModelPoints.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(kHeadModelPoints[i].x, expected[i].x) << i;
    EXPECT_EQ(kHeadModelPoints[i].y, expected[i].y) << i;
    EXPECT_EQ(kHeadModelPoints[i].z, expected[i].z) << i;
    EXPECT_EQ(kHeadModelPoints[i].landmark, expected[i].landmark) << i;
  }
  const pnp::Points3 five = HeadModelPoints(kTranslationModelPointCount);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five[2], pnp::Point3(0.04174, 0.04588, 0.02506));
  EXPECT_EQ(HeadModelPoints(6).back(), pnp::Point3(0.0, -0.05148, 0.04432));
}

}  // namespace
}  // namespace glimmora::detection
