/*
 * Keeps the play state over a shared frame clock: Start arms animTime_, Step advances until the
 * loop target is met, and Idle clears both.
 */
#include "sticker/sticker2d/play3.h"

namespace glimmora::sticker::sticker2d {

void Play3::Start(std::int64_t loop, bool isResuming) {
  if (!paused_ && animTime_) return;
  if (isResuming && paused_) {
    paused_ = false;
    if (seekToFirstOnResume_) {
      seekToFirstOnResume_ = false;
      SeekToFirst();
    }
  }
  animLoop_ = loop;
  // Zero marks a fresh start, which makes the next Step reset the clock's loop count.
  animTime_ = 0.0;
}

void Play3::Stop(bool isPausing, bool seekToFirstOnResume) {
  if (isPausing) paused_ = true;
  if (seekToFirstOnResume) seekToFirstOnResume_ = true;
}

void Play3::Idle() {
  animLoop_ = 0;
  animTime_.reset();
}

std::optional<std::int64_t> Play3::Step(double t) {
  if (!animTime_) return std::nullopt;
  if (*animTime_ == 0.0) clock_.ResetLoopCount();
  *animTime_ += t;
  const std::optional<std::int64_t> frame = clock_.Advance(t);
  // The frame is still returned on the step that ends the play, so the last image is not lost.
  if (animLoop_ != 0 && clock_.LoopCount() >= animLoop_) Idle();
  return frame;
}

}  // namespace glimmora::sticker::sticker2d
