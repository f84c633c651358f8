#pragma once
// The play state of one animation: frames at a frame rate, played forward or backward, once or in a
// loop. Advance moves it by a time step: a looping animation wraps, one that plays once stops on its
// last frame in AS_DONE.
#include <cstdint>

#include "platform/engine/engine_constants.h"

namespace glimmora::engine {

class AnimationClock {
 public:
  void SetFrames(std::int64_t frames, double frameRate);
  std::int64_t Frames() const { return frames_; }
  double FrameRate() const { return frameRate_; }
  double Duration() const { return frameRate_ > 0.0 ? static_cast<double>(frames_) / frameRate_ : 0.0; }

  bool Loop = false;
  double Speed = 1.0;
  PlayType Direction = PT_FORWARD;

  // Plays from the current time; a finished animation starts again. AS_ERROR without frames.
  void Play();
  void Pause() { if (state_ == AS_PLAYING) state_ = AS_STOP; }
  void Stop() { state_ = AS_STOP; }
  // Back to the first frame; the state stays.
  void Reset() { time_ = 0.0; }
  void Advance(double timespan);

  AnimationState State() const { return state_; }
  double Time() const { return time_; }
  // The frame shown, from 0: counted from the end when playing backward.
  std::int64_t CurrentFrame() const;

 private:
  std::int64_t frames_ = 0;
  double frameRate_ = 30.0;
  double time_ = 0.0;
  AnimationState state_ = AS_STOP;
};

}  // namespace glimmora::engine
