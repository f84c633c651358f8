/*
 * Tracks one play position in seconds and turns it into a frame number on request. Changes of
 * clip, interval or position are clamped to the interval, so Advance starts from a position inside
 * it.
 */
#include "platform/tamrixcore/animation_clock.h"

#include <algorithm>
#include <cmath>

namespace glimmora::tamrixcore {

void AnimationClock::SetFrames(std::int64_t frames, double frameRate) {
  frames_ = std::max<std::int64_t>(frames, 0);
  frameRate_ = frameRate > 0.0 && std::isfinite(frameRate) ? frameRate : 30.0;
  from_ = 0.0;
  // An empty clip gives the interval 0 to -1, so start and end are both 0 seconds.
  to_ = static_cast<double>(frames_) - 1.0;
  time_ = std::clamp(time_, Start(), std::max(Start(), End()));
}

bool AnimationClock::SetInterval(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to) || from > to || frames_ <= 0) return false;
  const double last = static_cast<double>(frames_) - 1.0;
  from_ = std::clamp(from, 0.0, last);
  to_ = std::clamp(to, from_, last);
  time_ = std::clamp(time_, Start(), End());
  return true;
}

void AnimationClock::Reset(double frame) {
  if (!std::isfinite(frame) || frameRate_ <= 0.0) return;
  time_ = std::clamp(frame / frameRate_, Start(), End());
}

void AnimationClock::Play() {
  if (frames_ <= 0) {
    state_ = AS_ERROR;
    return;
  }
  if (state_ == AS_DONE) time_ = Start();
  state_ = AS_PLAYING;
}

void AnimationClock::Advance(double timespan) {
  if (state_ != AS_PLAYING || !(timespan > 0.0) || !std::isfinite(timespan)) return;
  const double start = Start(), end = End();
  time_ += timespan * (Speed > 0.0 ? Speed : 0.0);
  if (time_ < end) return;
  if (Loop && end > start) {
    // Frames 10 to 19 at 10 per second span 1.0 to 2.0 s, so 2.3 s wraps to 1.3 s.
    time_ = start + std::fmod(time_ - start, end - start);
  } else {
    time_ = end;
    state_ = AS_DONE;
  }
}

std::int64_t AnimationClock::CurrentFrame() const {
  if (frames_ <= 0) return 0;
  const auto first = static_cast<std::int64_t>(std::floor(from_));
  const auto last = static_cast<std::int64_t>(std::floor(to_));
  // The small addend keeps rounding from losing a frame: 0.29 s at 100 per second multiplies to
  // just under 29. The clamp brings the end time, one past the last frame, back to it.
  const auto frame =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(time_ * frameRate_ + 1e-9)), first, last);
  // Of frames 10 to 19, 12 is shown as 17.
  return Direction == PT_BACKWARD ? first + last - frame : frame;
}

}  // namespace glimmora::tamrixcore
