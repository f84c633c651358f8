// The core timer: a steady clock until the host hands its own, and back to it when that is taken away.
#include <gtest/gtest.h>

#include "platform/corelib/timer_system.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
namespace {

TEST(TimerSystem, AnswersTheHostsClockWhileItHasOneAndASteadyClockOtherwise) {
  ITimerSystem& timer = runtime::Current().Get<ITimerSystem>();
  const double first = timer.GetTimevalue();
  EXPECT_GE(timer.GetTimevalue(), first) << "steady: never back";
  double host = 12.5;
  timer.SetClock([&host] { return host; });
  EXPECT_DOUBLE_EQ(timer.GetTimevalue(), 12.5);
  host = 13.0;
  EXPECT_DOUBLE_EQ(timer.GetTimevalue(), 13.0);
  timer.SetClock({});
  EXPECT_GE(timer.GetTimevalue(), first);
}

}  // namespace
}  // namespace glimmora::corelib
