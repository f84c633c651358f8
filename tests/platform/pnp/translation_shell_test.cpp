#include "platform/pnp/translation_shell.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/pnp/support/pose_cases.h"
#include "platform/pnp/yaw_pitch_roll.h"

namespace glimmora::pnp {
namespace {
using testing::PoseCase;

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

// The first five head points: the eye corners and the nose.
Points3 FivePoints() {
  Points3 points = testing::HeadModel();
  points.pop_back();
  return points;
}

class TranslationRecovers : public ::testing::TestWithParam<PoseCase> {};

// With the head angles known, the position comes from the pixels: to rounding from exact pixels,
// within 1 cm when every pixel is 1 px off. The rotation is the angles' own.
TEST_P(TranslationRecovers, ThePositionOfAHeadWithKnownAngles) {
  const PoseCase& c = GetParam();
  CameraPose truth;
  truth.rotation = YawPitchRoll(-Radians(c.yawDeg), Radians(c.pitchDeg), Radians(c.rollDeg));
  truth.position = c.position;
  for (const auto& [noise, metres] : {std::pair{0.0, 1e-9}, std::pair{1.0, 0.01}}) {
    SCOPED_TRACE(noise > 0 ? "1 px noise" : "exact");
    TranslationShell shell;
    const Intrinsics k = testing::ViewIntrinsics();
    ASSERT_TRUE(shell.SetIntrinsic(k.fx, k.fy, k.cx, k.cy));
    ASSERT_TRUE(shell.SetModelPoints(FivePoints()));
    ASSERT_TRUE(shell.Estimates(Radians(c.pitchDeg), Radians(c.yawDeg), Radians(c.rollDeg),
                                testing::Pixels(k, truth, FivePoints(), noise)))
        << shell.LastError();
    EXPECT_LT((shell.GetTransform() - truth.position).norm(), metres);
    EXPECT_LT(testing::AngleBetweenDeg(shell.GetRotation(), truth.rotation), 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, TranslationRecovers, ::testing::ValuesIn(testing::KnownPoses()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace glimmora::pnp
