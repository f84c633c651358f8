/*
 * Steps the reader, passes on its image, and reports a negative order as no frame.
 */
#include "sticker/sticker2d/reader_clock.h"

namespace glimmora::sticker::sticker2d {

std::optional<std::int64_t> ReaderClock::Advance(double t) {
  const render::AsyncTexture::Frame frame = reader_.Update(t);
  // Binding depends on the image alone, so it also happens for a frame with a negative order.
  if (frame.color && bind_) bind_(frame);
  if (frame.order < 0) return std::nullopt;
  return frame.order;
}

}  // namespace glimmora::sticker::sticker2d
