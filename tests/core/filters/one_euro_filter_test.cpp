#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/filters/one_euro_filter.h"
#include "core/value_names.h"

namespace glimmora::core {
namespace {

TEST(OneEuro, ScalarWithDefaultsMovesThePlainLowPassShare) {
  OneEuroFilter f(0.0, 0.0);
  const double share = 2 * std::numbers::pi / (2 * std::numbers::pi + 1);
  EXPECT_NEAR(f.filter(1.0, 1.0), share, 1e-12);
  EXPECT_NEAR(share, 0.863, 1e-3);
}

TEST(OneEuro, ScalarIgnoresStepsAtOrBelowTheFloor) {
  OneEuroFilter f(1.0, 5.0);
  for (double t : {1.0, 0.5, 1.0000005}) {
    EXPECT_EQ(f.filter(t, 100.0), 5.0);
    EXPECT_EQ(f.t_prev(), 1.0);
    EXPECT_EQ(f.dx_prev(), 0.0);
  }
}

TEST(OneEuro, ScalarBetaRaisesTheCutoffWithSpeed) {
  OneEuroFilter slow(0.0, 0.0, 0.0, {1.0, 0.0, 1.0});
  OneEuroFilter fast(0.0, 0.0, 0.0, {1.0, 1.0, 1.0});
  EXPECT_GT(fast.filter(0.1, 10.0), slow.filter(0.1, 10.0));
}

TEST(OneEuro, QuaternionSameSampleGivesIdentityChange) {
  const maths::Quaternion q = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
  OneEuroFilterQuat f(0.0, q, {1.0, 5.0, 1.0});
  maths::Quaternion out = f.filter(0.1, q);
  EXPECT_NEAR(OneEuroFilterQuat::computeDerivativeMagnitude(f.dx_prev()), 0.0, 1e-3);
  EXPECT_NEAR(glm::dot(out, q), 1.0, 1e-5);
}

TEST(OneEuro, QuaternionMovesPartWayTowardsTheSample) {
  const maths::Quaternion start(1, 0, 0, 0);
  const maths::Quaternion target = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
  OneEuroFilterQuat f(0.0, start);
  maths::Quaternion out = f.filter(1.0, target);
  const double share = 2 * std::numbers::pi / (2 * std::numbers::pi + 1);
  EXPECT_NEAR(glm::angle(out), share * 1.0, 1e-4);
  EXPECT_FALSE(std::isnan(out.w));
}

TEST(OneEuro, TensorFiltersElementWiseAndStartsAtZeroSpeed) {
  OneEuroFilterTensor f(0.0, {0.0, 10.0});
  ASSERT_EQ(f.dx_prev().size(), 2u);
  EXPECT_EQ(f.dx_prev()[0], 0.0);
  auto out = f.filter(1.0, {1.0, 12.0});
  const double share = 2 * std::numbers::pi / (2 * std::numbers::pi + 1);
  EXPECT_NEAR(out[0], share * 1.0, 1e-12);
  EXPECT_NEAR(out[1], 10.0 + share * 2.0, 1e-12);
}

}  // namespace
}  // namespace glimmora::core
