#pragma once
// What a DontMoveWithPosition sticker holds between draws. A face-bound sticker keeps the
// model-view-projection of the first frame of each loop: the frame-0 draw drops the held one and the
// next draw takes the fresh one. A hand sticker keeps its rectangle until the reader's loop count rises
// above the count last seen. A restart drops both.
#include <cstdint>
#include <optional>

namespace glimmora::sticker::sticker2d {

template <class Placement>
class FrozenAtFirstFrame {
 public:
  // The placement to draw with, given this draw's frame index and the fresh placement.
  const Placement& Take(std::optional<std::int64_t> frame, const Placement& fresh) {
    if (frame == 0) held_.reset();
    if (!held_) held_ = fresh;
    return *held_;
  }
  void Drop() { held_.reset(); }
  bool held() const { return held_.has_value(); }

 private:
  std::optional<Placement> held_;
};

template <class Placement>
class FrozenPerLoop {
 public:
  const Placement& Take(std::int64_t loopCount, const Placement& fresh) {
    if (loopCount > lastLoop_) {
      held_.reset();
      lastLoop_ = loopCount;
    }
    if (!held_) held_ = fresh;
    return *held_;
  }
  // A restart: nothing held, and no loop seen.
  void Drop() {
    held_.reset();
    lastLoop_ = -1;
  }

 private:
  std::optional<Placement> held_;
  std::int64_t lastLoop_ = -1;
};

}  // namespace glimmora::sticker::sticker2d
