#include "platform/tamrixcore/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glimmora::tamrixcore {
namespace {

// A position that is not a number holds the first value, whether the points are walked (eight or
// fewer) or searched (more); before, the search ran past the last point.
TEST(Curve, APositionThatIsNotANumberHoldsTheFirstValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int count : {1, 2, 8, 9, 40}) {
    Curve curve;
    for (int i = 0; i < count; ++i) curve.AddPoint(i, 10.0 + i);
    EXPECT_EQ(curve.Evaluate(nan), 10.0) << count << " points";
    EXPECT_EQ(curve.Evaluate(-nan), 10.0) << count << " points";
  }
}

TEST(Curve, InfinitePositionsHoldTheEndValues) {
  Curve curve;
  for (int i = 0; i < 12; ++i) curve.AddPoint(i, i * 2.0);
  EXPECT_EQ(curve.Evaluate(-std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<double>::infinity()), 22.0);
  EXPECT_DOUBLE_EQ(curve.Evaluate(10.25), 20.5);
}

}  // namespace
}  // namespace glimmora::tamrixcore
