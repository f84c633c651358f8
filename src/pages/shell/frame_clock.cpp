/*
 * Turns readings of the core timer into the step a page moves by each frame. Step measures the
 * time since the stored reading, moves that reading forward, counts the raw difference towards the
 * rate and returns it limited by the policy. The logged rate therefore follows elapsed time, even
 * in frames whose returned step was shortened.
 */
#include "pages/shell/frame_clock.h"

#include <string>

#include "core/logging.h"
#include "platform/corelib/timer_system.h"
#include "value/text_form.h"

namespace glimmora::pages::shell {

FrameClock::FrameClock(corelib::ITimerSystem& timer, ClockPolicy policy) : timer_(timer), policy_(policy) {}

void FrameClock::Initialize() {
  if (policy_ == ClockPolicy::Gift) return;
  begintime = timer_.GetTimevalue();
  hasBegin = true;
  cumtime = 0;
  fps = 0;
}

double FrameClock::Step() {
  const double now = timer_.GetTimevalue();
  const double step = hasBegin ? now - begintime : 0;
  // The reading moves on before any limit applies, so time cut off by Clamped is dropped, not
  // carried over: under Threshold a 0.5 s gap yields 0.03, and the next step counts from here.
  begintime = now;
  hasBegin = true;
  CountRate(step);
  return Clamped(step);
}

double FrameClock::Clamped(double step) const {
  switch (policy_) {
    case ClockPolicy::Gift:
      return step >= kGiftLimit ? kGiftLimit : step;
    case ClockPolicy::Threshold:
      return step >= kThreshold ? kThresholdStep : step;
    case ClockPolicy::Unclamped:
    case ClockPolicy::Demo:
      break;
  }
  return step;
}

void FrameClock::CountRate(double step) {
  cumtime += step;
  fps += 1;
  // Past this return cumtime is above 5, so the division cannot be by zero; 301 steps adding up to
  // 5.02 s log about 59.96.
  if (cumtime <= kRatePeriod) return;
  const char* line = policy_ == ClockPolicy::Demo ? "FPS " : "logic fps ";
  core::LOG(std::string(line) + value::NumberText(fps / cumtime));
  fps = 0;
  cumtime = 0;
}

}  // namespace glimmora::pages::shell
