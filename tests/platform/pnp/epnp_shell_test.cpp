#include "platform/pnp/epnp_shell.h"

#include <gtest/gtest.h>

#include "platform/pnp/epnp.h"
#include "platform/pnp/refinement.h"
#include "platform/pnp/support/pose_cases.h"

namespace glimmora::pnp {
namespace {
using testing::AngleBetweenDeg;
using testing::KnownPoses;
using testing::PoseCase;
using testing::PoseOf;
using testing::ViewIntrinsics;

// What "recovered" means: exact pixels give the pose to rounding; pixels moved by 1 px each give it
// within 2 degrees and 5 mm (the head is 0.25 to 1 m away, its eye corners 8.3 cm apart).
struct Tolerance {
  double noisePixels;
  double degrees;
  double metres;
};
constexpr Tolerance kExact{0.0, 1e-6, 1e-8};
constexpr Tolerance kOnePixel{1.0, 2.0, 0.005};

struct ModelCase {
  const char* name;
  Points3 points;
};
std::vector<ModelCase> Models() {
  return {{"HeadModel", testing::HeadModel()}, {"DenseFace106", testing::DenseFaceModel()}};
}

EPnPShell MakeShell(const Points3& model) {
  EPnPShell shell;
  const Intrinsics k = ViewIntrinsics();
  EXPECT_TRUE(shell.SetIntrinsic(k.fx, k.fy, k.cx, k.cy));
  EXPECT_TRUE(shell.SetModelPoints(model)) << shell.LastError();
  return shell;
}

class EPnPRecovers : public ::testing::TestWithParam<PoseCase> {};

TEST_P(EPnPRecovers, TheKnownPoseFromItsPixels) {
  const CameraPose truth = PoseOf(GetParam());
  for (const ModelCase& model : Models()) {
    for (const Tolerance& tolerance : {kExact, kOnePixel}) {
      SCOPED_TRACE(std::string(model.name) + (tolerance.noisePixels > 0 ? ", 1 px noise" : ", exact"));
      EPnPShell shell = MakeShell(model.points);
      ASSERT_TRUE(
          shell.Estimates(testing::Pixels(ViewIntrinsics(), truth, model.points, tolerance.noisePixels)))
          << shell.LastError();
      EXPECT_LT(AngleBetweenDeg(shell.GetRotation(), truth.rotation), tolerance.degrees);
      EXPECT_LT((shell.GetTransform() - truth.position).norm(), tolerance.metres);
      EXPECT_TRUE(shell.LastError().empty());
    }
  }
}

// The closed form alone is exact on exact pixels (the refinement has nothing to hide), and the
// refinement only ever lowers the reprojection error of a noisy solve.
TEST_P(EPnPRecovers, InClosedFormAndRefinementOnlyImprovesIt) {
  const CameraPose truth = PoseOf(GetParam());
  const Intrinsics k = ViewIntrinsics();
  for (const ModelCase& model : Models()) {
    SCOPED_TRACE(model.name);
    const auto epnp = MakeEpnpModel(model.points);
    ASSERT_TRUE(epnp);
    const auto exact = SolveEpnp(*epnp, k, testing::Pixels(k, truth, model.points));
    ASSERT_TRUE(exact);
    const CameraPose closed = ToCameraPose(*exact);
    EXPECT_LT(AngleBetweenDeg(closed.rotation, truth.rotation), kExact.degrees);
    EXPECT_LT((closed.position - truth.position).norm(), kExact.metres);

    const Points2 noisy = testing::Pixels(k, truth, model.points, 1.0);
    const auto start = SolveEpnp(*epnp, k, noisy);
    ASSERT_TRUE(start);
    const double before = SquaredReprojectionError(k, model.points, noisy, *start);
    const double after =
        SquaredReprojectionError(k, model.points, noisy, RefinePose(k, model.points, noisy, *start));
    EXPECT_LE(after, before);
    EXPECT_LE(after, static_cast<double>(model.points.size()) * 1.0 + 1e-9);  // at most the noise put in
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, EPnPRecovers, ::testing::ValuesIn(KnownPoses()),
                         [](const auto& info) { return info.param.name; });

// From a start well off the pose, on exact pixels, both refinements reach it: every step they take
// is linearised at the pose it reached, not at the start.
TEST(PoseRefinement, ReachesThePoseFromAStartWellOffIt) {
  const Intrinsics k = ViewIntrinsics();
  const Points3 model = testing::HeadModel();
  const CameraPose truth = PoseOf({"", 15, -20, 10, {0.03, -0.02, -0.45}});
  const Points2 pixels = testing::Pixels(k, truth, model);
  const Eigen::Matrix3d flip = Eigen::Vector3d(1.0, -1.0, -1.0).asDiagonal();  // camera space to vision
  const VisionPose exact{flip * truth.rotation.toRotationMatrix(), flip * truth.position};
  const Eigen::Vector3d offset(0.02, -0.01, 0.05);

  VisionPose off = exact;
  off.rotation = Eigen::AngleAxisd(0.15, Eigen::Vector3d(0.3, 1.0, -0.2).normalized()) * exact.rotation;
  off.translation += offset;
  const CameraPose refined = ToCameraPose(RefinePose(k, model, pixels, off));
  EXPECT_LT(AngleBetweenDeg(refined.rotation, truth.rotation), 1e-5);
  EXPECT_LT((refined.position - truth.position).norm(), 1e-7);

  VisionPose moved = exact;
  moved.translation += offset;
  const VisionPose placed = RefineTranslation(k, model, pixels, moved);
  EXPECT_EQ(placed.rotation, exact.rotation) << "the rotation stays as given";
  EXPECT_LT((ToCameraPose(placed).position - truth.position).norm(), 1e-7);
}

TEST(EPnPShell, FourPointsThatSpanSpaceAreEnough) {
  const Points3 head = testing::HeadModel();
  const Points3 four{head[0], head[2], head[4], head[5]};  // outer eye corners, nose, chin
  EPnPShell shell = MakeShell(four);
  const CameraPose truth = PoseOf({"", 20, -10, 5, {0.02, 0.01, -0.5}});
  ASSERT_TRUE(shell.Estimates(testing::Pixels(ViewIntrinsics(), truth, four))) << shell.LastError();
  EXPECT_LT(AngleBetweenDeg(shell.GetRotation(), truth.rotation), 1e-4);
  EXPECT_LT((shell.GetTransform() - truth.position).norm(), 1e-6);
}

}  // namespace
}  // namespace glimmora::pnp
