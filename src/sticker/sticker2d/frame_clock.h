#pragma once
// FrameClock: what a 2D sticker asks of its frame reader's clock. The sticker drives an
// AsyncTexture through it; tests drive the sticker's play logic through a clock of their own.
#include <cstdint>
#include <optional>

namespace glimmora::sticker::sticker2d {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Moves the clock on by t seconds and binds the frame it then shows; the frame index, or nothing
  // when the reader gave no frame.
  virtual std::optional<std::int64_t> Advance(double t) = 0;
  virtual void SetTime(double seconds) = 0;
  virtual double TotalTime() const = 0;
  virtual std::int64_t LoopCount() const = 0;
  virtual void ResetLoopCount() = 0;
};

// Where SeekToLast puts a clock: just before the end of the pass, or at 0 for a pass that short.
constexpr double LastFrameTime(double totalTime) {
  constexpr double kBeforeEnd = 0.0001;
  return totalTime <= kBeforeEnd ? 0.0 : totalTime - kBeforeEnd;
}

}  // namespace glimmora::sticker::sticker2d
