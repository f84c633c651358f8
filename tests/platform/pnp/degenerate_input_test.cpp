// Input a solver cannot work with is refused with a reason, and leaves no pose behind: never a NaN,
// never the pose of an earlier solve.
#include <gtest/gtest.h>

#include <limits>

#include "platform/pnp/epnp_shell.h"
#include "platform/pnp/support/pose_cases.h"
#include "platform/pnp/translation_shell.h"

namespace glimmora::pnp {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The six pixels of the head model seen half a metre ahead, turned by a yaw of 10 and a pitch of 5
// degrees. The bad cases are made from this set by changing one thing.
Points2 GoodPixels() {
  const auto k = testing::ViewIntrinsics();
  return testing::Pixels(k, testing::PoseOf({"", 10, 5, 0, {0.0, 0.0, -0.5}}), testing::HeadModel());
}

// Checks each way a caller can read the result: no pose, a zero position, the identity rotation,
// and an error that contains the reason. The message is searched for a part of its text, so its
// other wording may change.
void ExpectNoPose(const PoseShell& shell, std::string_view reason) {
  EXPECT_FALSE(shell.GetPose());
  EXPECT_TRUE(shell.GetTransform().isZero());
  EXPECT_TRUE(shell.GetRotation().coeffs().isApprox(Eigen::Quaterniond::Identity().coeffs()));
  EXPECT_NE(shell.LastError().find(reason), std::string::npos) << shell.LastError();
}

// The reason is the piece of the error text that tells this refusal from the others.
struct BadPixels {
  const char* name;
  Points2 pixels;
  const char* reason;
};

std::vector<BadPixels> BadPixelCases() {
  // Point numbers in the errors count from 0, so spoiling index 3 must be reported as image point
  // 3.
  Points2 nan = GoodPixels();
  nan[3].y() = kNaN;
  Points2 inf = GoodPixels();
  inf[0].x() = kInf;
  Points2 fewer = GoodPixels();
  fewer.pop_back();
  Points2 more = GoodPixels();
  more.push_back({1.0, 2.0});
  // The equal points are six and finite, so they pass the count and finiteness checks and are
  // refused only because they coincide.
  return {
      {"AllPointsEqual", Points2(6, Point2(400.0, 300.0)), "coincide"},
      {"NaN", nan, "image point 3 is not finite"},
      {"Infinite", inf, "image point 0 is not finite"},
      {"TooFewPoints", fewer, "expected 6 image points, got 5"},
      {"TooManyPoints", more, "expected 6 image points, got 7"},
      {"NoPoints", {}, "expected 6 image points, got 0"},
  };
}

TEST(DegenerateInput, EPnPRefusesBadPixelsAndDropsTheEarlierPose) {
  for (const BadPixels& c : BadPixelCases()) {
    SCOPED_TRACE(c.name);
    EPnPShell shell;
    ASSERT_TRUE(shell.SetIntrinsic(1280.0, 1280.0, 640.0, 360.0));
    ASSERT_TRUE(shell.SetModelPoints(testing::HeadModel()));
    // A good solve comes first so that the shell holds a pose; the refused call after it must
    // clear that pose, not merely fail to set one.
    ASSERT_TRUE(shell.Estimates(GoodPixels()));
    EXPECT_FALSE(shell.Estimates(c.pixels));
    ExpectNoPose(shell, c.reason);
  }
}

TEST(DegenerateInput, TranslationRefusesBadPixelsAndAngles) {
  for (const BadPixels& c : BadPixelCases()) {
    SCOPED_TRACE(c.name);
    TranslationShell shell;
    ASSERT_TRUE(shell.SetIntrinsic(1280.0, 1280.0, 640.0, 360.0));
    ASSERT_TRUE(shell.SetModelPoints(testing::HeadModel()));
    ASSERT_TRUE(shell.Estimates(0.1, 0.2, 0.0, GoodPixels()));
    EXPECT_FALSE(shell.Estimates(0.1, 0.2, 0.0, c.pixels));
    ExpectNoPose(shell, c.reason);
  }
  // Each angle in turn is made non-finite while the pixels stay good, so the refusal can only come
  // from the angles. The shell takes pitch before yaw, unlike YawPitchRoll, which takes yaw first.
  for (const auto& [pitch, yaw, roll] :
       {std::tuple{kNaN, 0.0, 0.0}, std::tuple{0.0, kInf, 0.0}, std::tuple{0.0, 0.0, kNaN}}) {
    TranslationShell shell;
    ASSERT_TRUE(shell.SetIntrinsic(1280.0, 1280.0, 640.0, 360.0));
    ASSERT_TRUE(shell.SetModelPoints(testing::HeadModel()));
    EXPECT_FALSE(shell.Estimates(pitch, yaw, roll, GoodPixels()));
    ExpectNoPose(shell, "angles are not finite");
  }
}

// Each shell lacks exactly one of the two settings, and the error has to name the one that is
// missing.
TEST(DegenerateInput, SolvesNeedIntrinsicsAndModelPoints) {
  EPnPShell noIntrinsics;
  ASSERT_TRUE(noIntrinsics.SetModelPoints(testing::HeadModel()));
  EXPECT_FALSE(noIntrinsics.Estimates(GoodPixels()));
  ExpectNoPose(noIntrinsics, "no intrinsics set");

  TranslationShell noModel;
  ASSERT_TRUE(noModel.SetIntrinsic(1280.0, 1280.0, 640.0, 360.0));
  EXPECT_FALSE(noModel.Estimates(0.0, 0.0, 0.0, GoodPixels()));
  ExpectNoPose(noModel, "no model points set");
}

// Refused settings keep what was set before, so a solver that worked goes on working.
TEST(DegenerateInput, RefusedSettingsKeepThePreviousOnes) {
  EPnPShell shell;
  ASSERT_TRUE(shell.SetIntrinsic(1280.0, 1280.0, 640.0, 360.0));
  ASSERT_TRUE(shell.SetModelPoints(testing::HeadModel()));
  const Points3 head = testing::HeadModel();
  struct BadModel {
    const char* name;
    Points3 points;
    const char* reason;
  };
  // The flat, straight and coincident sets all have at least 4 points, so they pass the count and
  // fail only on their spread. In the flat set, for example, every z is 0.
  const std::vector<BadModel> models{
      {"ThreePoints", {head[0], head[2], head[4]}, "at least 4 model points"},
      {"Coplanar",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5, 0.2, 0}},
       "do not span three dimensions"},
      {"Collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, "do not span three dimensions"},
      {"Coincident", Points3(6, Point3(0.1, 0.2, 0.3)), "do not span three dimensions"},
      {"NaN", {head[0], head[1], {kNaN, 0, 0}, head[3], head[4], head[5]}, "model point 2 is not finite"},
  };
  for (const BadModel& bad : models) {
    SCOPED_TRACE(bad.name);
    EXPECT_FALSE(shell.SetModelPoints(bad.points));
    EXPECT_NE(shell.LastError().find(bad.reason), std::string::npos) << shell.LastError();
  }
  EXPECT_FALSE(shell.SetIntrinsic(0.0, 1280.0, 640.0, 360.0));
  EXPECT_FALSE(shell.SetIntrinsic(1280.0, kNaN, 640.0, 360.0));
  // The values from before the two refused calls; neither the zero focal length nor the NaN may
  // have been stored, even in part.
  EXPECT_EQ(shell.GetIntrinsic(), (Intrinsics{1280.0, 1280.0, 640.0, 360.0}));
  EXPECT_EQ(shell.GetModelPoints().size(), 6u);
  // The final proof that the refusals did no harm: the same shell still solves with its first
  // model and intrinsics.
  EXPECT_TRUE(shell.Estimates(GoodPixels())) << shell.LastError();

  TranslationShell translation;
  // Two points suffice here because the angles are given and only the position is unknown. One
  // pixel gives two equations for three unknowns, so a single point is refused.
  EXPECT_FALSE(translation.SetModelPoints({head[0]}));
  EXPECT_NE(translation.LastError().find("at least 2 model points"), std::string::npos);
}

}  // namespace
}  // namespace glimmora::pnp
