#pragma once
// The play state of one animation: frames at a frame rate, played forward or backward, once or in a
// loop, over a playing interval of frames (the whole clip unless set). Advance moves it by a time
// step: a looping animation wraps inside its interval, one that plays once stops on the interval's
// last frame in AS_DONE.
#include <cstdint>
#include <utility>

#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::tamrixcore {

class AnimationClock {
 public:
  // New frames: the interval becomes the whole clip.
  void SetFrames(std::int64_t frames, double frameRate);
  std::int64_t Frames() const { return frames_; }
  double FrameRate() const { return frameRate_; }
  // Seconds of the whole clip.
  double Duration() const { return frameRate_ > 0.0 ? static_cast<double>(frames_) / frameRate_ : 0.0; }

  // The playing interval, frames from 0, both ends included; the numbers need not be whole and are
  // kept as given, clamped into the clip (from 0 to its last frame). False, leaving the interval
  // as it was, for a reversed or non-finite pair. The play position is moved into the interval.
  bool SetInterval(double from, double to);
  std::pair<double, double> Interval() const { return {from_, to_}; }

  bool Loop = false;
  double Speed = 1.0;
  PlayType Direction = PT_FORWARD;

  // Plays from the current position; a finished animation starts again. AS_ERROR without frames.
  void Play();
  void Pause() {
    if (state_ == AS_PLAYING) state_ = AS_STOP;
  }
  void Stop() { state_ = AS_STOP; }
  // Back to the first frame of the interval; the state stays.
  void Reset() { time_ = Start(); }
  // To a frame (from 0), kept inside the interval; the state stays.
  void Reset(double frame);
  void Advance(double timespan);

  AnimationState State() const { return state_; }
  // The play position in seconds from frame 0 of the clip.
  double Time() const { return time_; }
  // The frame shown, from 0: counted back from the interval's end when playing backward.
  std::int64_t CurrentFrame() const;

 private:
  double Start() const { return frameRate_ > 0.0 ? from_ / frameRate_ : 0.0; }
  // The end of the interval's last frame, in seconds.
  double End() const { return frameRate_ > 0.0 ? (to_ + 1.0) / frameRate_ : 0.0; }

  std::int64_t frames_ = 0;
  double frameRate_ = 30.0;
  double from_ = 0.0, to_ = -1.0;
  double time_ = 0.0;
  AnimationState state_ = AS_STOP;
};

}  // namespace glimmora::tamrixcore
