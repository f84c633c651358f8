/*
 * Keeps one animation's time in seconds within its duration and derives the frame from it on
 * request.
 */
#include "platform/engine/animation_clock.h"

#include <algorithm>
#include <cmath>

namespace glimmora::engine {

void AnimationClock::SetFrames(std::int64_t frames, double frameRate) {
  frames_ = std::max<std::int64_t>(frames, 0);
  frameRate_ = frameRate > 0.0 && std::isfinite(frameRate) ? frameRate : 30.0;
  time_ = std::min(time_, Duration());
}

void AnimationClock::Play() {
  if (frames_ <= 0) {
    state_ = AS_ERROR;
    return;
  }
  if (state_ == AS_DONE) time_ = 0.0;
  state_ = AS_PLAYING;
}

void AnimationClock::Advance(double timespan) {
  if (state_ != AS_PLAYING || !(timespan > 0.0) || !std::isfinite(timespan)) return;
  const double duration = Duration();
  time_ += timespan * (Speed > 0.0 ? Speed : 0.0);
  if (time_ < duration) return;
  if (Loop && duration > 0.0) {
    time_ = std::fmod(time_, duration);
  } else {
    time_ = duration;
    state_ = AS_DONE;
  }
}

std::int64_t AnimationClock::CurrentFrame() const {
  if (frames_ <= 0) return 0;
  // The small addend keeps a product just below a whole number from losing a frame. With 10 frames
  // at 30 per second, the end time gives 10, clamped to 9; played backward that is frame 0.
  const auto frame = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(time_ * frameRate_ + 1e-9)), 0, frames_ - 1);
  return Direction == PT_BACKWARD ? frames_ - 1 - frame : frame;
}

}  // namespace glimmora::engine
