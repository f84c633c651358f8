#pragma once
// FrameClock: the frame step of a page entry, read from the core timer (ITimerSystem::GetTimevalue,
// seconds), with the frame-rate line every page writes. An entry holds one (or is one: begintime,
// cumtime and fps are the entry's own fields) and calls Step once a frame.
//
// The policies, by the pages that use them:
//   Gift       the step is the time since begintime; without begintime (the first step, and the first
//              after Restart) it is 0; a step of kGiftLimit (0.2 s) or more becomes kGiftLimit.
//              Initialize keeps begintime, so the first step after a new Initialize is the time since
//              the last step (clamped);
//   Unclamped  begintime is set at Initialize; the step passes whole;
//   Threshold  a step below kThreshold (0.1 s) passes unchanged, one of kThreshold or more becomes
//              kThresholdStep (0.03 s);
//   Demo       unclamped, and its rate line reads "FPS " in place of "logic fps ".
// Every policy adds the whole step to cumtime and 1 to fps; on the first step at which cumtime exceeds
// kRatePeriod (5 s; exactly 5 does not) it logs the rate line followed by fps / cumtime in the
// runtime's number text (value::NumberText), then sets both to 0.
#include <cstdint>

namespace glimmora::corelib {
class ITimerSystem;
}

namespace glimmora::pages::shell {

enum class ClockPolicy : std::uint8_t { Gift, Unclamped, Threshold, Demo };

class FrameClock {
 public:
  static constexpr double kGiftLimit = 0.2;
  static constexpr double kThreshold = 0.1;
  static constexpr double kThresholdStep = 0.03;
  static constexpr double kRatePeriod = 5;

  FrameClock(corelib::ITimerSystem& timer, ClockPolicy policy);

  ClockPolicy Policy() const { return policy_; }
  // The page's Initialize: every policy but Gift takes begintime from the timer now and starts the
  // rate over.
  void Initialize();
  // Forgets begintime: the next step is 0 (the gift player's restart).
  void Restart() { hasBegin = false; }
  // The step of this frame, by the policy.
  double Step();

  double begintime = 0;   // the timer's reading at the previous step (or Initialize)
  bool hasBegin = false;  // whether begintime holds a reading
  double cumtime = 0;     // whole steps since the last rate line
  double fps = 0;         // steps since the last rate line

 private:
  double Clamped(double step) const;
  void CountRate(double step);

  corelib::ITimerSystem& timer_;
  ClockPolicy policy_;
};

}  // namespace glimmora::pages::shell
