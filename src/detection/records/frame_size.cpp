/*
 * Converts points between pixels and the centred y-up frame and guards writes to the shared face
 * frame size, so that a size failing the check neither enters a division nor reaches the shared
 * cell through Set.
 */
#include "detection/records/frame_size.h"

#include <cmath>

namespace glimmora::detection {

bool IsValidFrameSize(const FrameSize& size) {
  return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}

maths::vector2 ToRelative(const maths::vector2& pixel, const FrameSize& size) {
  if (!IsValidFrameSize(size)) return {0.0f, 0.0f};
  // In a 200 x 100 frame, pixel (50, 25) gives (-0.5, 0.5), and ToPixels turns that back into (50,
  // 25).
  return {pixel.x / size.x * 2.0f - 1.0f, 1.0f - pixel.y / size.y * 2.0f};
}

maths::vector2 ToPixels(const maths::vector2& relative, const FrameSize& size) {
  if (!IsValidFrameSize(size)) return {0.0f, 0.0f};
  return {(relative.x + 1.0f) * size.x / 2.0f, (1.0f - relative.y) * size.y / 2.0f};
}

bool FaceFrameSize::Set(const FrameSize& size) {
  if (!IsValidFrameSize(size)) return false;
  // Written in place: records that hold this cell convert with the new size at once.
  cell_->size = size;
  return true;
}

}  // namespace glimmora::detection
