#pragma once
// Play3: how a version "3.0" 2D sticker plays its frames for the agent that drives it. Idle until a
// start; a start asks for a number of loops (0 endless) and plays them in real time; a pausing stop
// holds the shown frame (the agent then updates with time 0) until a resuming start, which continues
// from it, or from the first frame when the agent paused on the last one. The loop count starts
// again with every start, so `loop` counts the wraps after the start or resumption.
#include <cstdint>
#include <optional>

#include "sticker/sticker2d/frame_clock.h"

namespace glimmora::sticker::sticker2d {

class Play3 {
 public:
  explicit Play3(FrameClock& clock) : clock_(clock) {}

  // A start of a sticker that is playing and not paused changes nothing.
  void Start(std::int64_t loop, bool isResuming);
  void Stop(bool isPausing, bool seekToFirstOnResume);
  // Back to idle, with the loop target dropped; the step with time 0 that a hide runs is the caller's.
  void Idle();
  // One animation step: the frame index the reader shows, or nothing while idle or without a frame.
  std::optional<std::int64_t> Step(double t);

  bool Finished() const { return !animTime_; }
  bool paused() const { return paused_; }
  std::int64_t loop() const { return animLoop_; }

  void SeekToFirst() { clock_.SetTime(0); }
  void SeekToMiddle() { clock_.SetTime(clock_.TotalTime() / 2); }
  void SeekToLast() { clock_.SetTime(LastFrameTime(clock_.TotalTime())); }

 private:
  FrameClock& clock_;
  std::optional<double> animTime_;  // seconds since the start; nothing while idle
  std::int64_t animLoop_ = 0;
  bool paused_ = false;
  bool seekToFirstOnResume_ = false;
};

}  // namespace glimmora::sticker::sticker2d
