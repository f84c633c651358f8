#include "core/helpers/sleep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "core/value_names.h"
#include "platform/corelib/log.h"

namespace glimmora::core {
namespace {
using Clock = std::chrono::steady_clock;

TEST(Sleep, BlocksForTheGivenSeconds) {
  const auto start = Clock::now();
  Sleep(0.05);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(50));
}

TEST(Sleep, NothingToWaitForReturnsAtOnce) {
  const auto start = Clock::now();
  for (double n : {0.0, -1.0, -1e300, std::numeric_limits<double>::quiet_NaN()}) Sleep(n);
  corelib::LogCapture log;
  Sleep(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Sleep"));
  // Well below any single requested second: none of these slept.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace glimmora::core
