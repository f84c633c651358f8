#pragma once
// ReaderClock: a sticker's frame reader (AsyncTexture) as the FrameClock its play logic drives. Each
// advance hands the reader's frame to the sticker's binding step when the reader gives an image.
#include <functional>
#include <utility>

#include "render/textures/async_texture.h"
#include "sticker/sticker2d/frame_clock.h"

namespace glimmora::sticker::sticker2d {

class ReaderClock : public FrameClock {
 public:
  using BindFrame = std::function<void(const render::AsyncTexture::Frame&)>;
  ReaderClock(render::AsyncTexture& reader, BindFrame bind) : reader_(reader), bind_(std::move(bind)) {}

  std::optional<std::int64_t> Advance(double t) override;
  void SetTime(double seconds) override { reader_.SetAccTime(seconds); }
  double TotalTime() const override { return reader_.GetTotalTime(); }
  std::int64_t LoopCount() const override { return reader_.GetLoopCount(); }
  void ResetLoopCount() override { reader_.ResetLoopCount(); }

 private:
  render::AsyncTexture& reader_;
  BindFrame bind_;
};

}  // namespace glimmora::sticker::sticker2d
