#pragma once
// Camera frames handed as pixels, made RGBA: RGBA planes copied row by row, YUV (I420, NV12, NV21)
// turned into RGB by BT.601, full or video range.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"
#include "platform/corelib/image_limits.h"

namespace glimmora::embedding {

// Why the frame is refused: a size below 1 or past the bounds, planes that do not fit the format and
// size (a missing plane, a negative stride, a stride shorter than the row, a buffer shorter than its
// rows when the host gives its length); empty when it is taken.
std::string CameraFrameRefusal(const CameraFrame& frame, const corelib::ImageBounds& bounds);
// The frame's pixels as RGBA, 4 bytes a pixel, the top row first; nothing, with the reason, for a
// frame CameraFrameRefusal refuses (checked before anything is allocated).
std::optional<std::vector<std::uint8_t>> CameraFrameToRgba(const CameraFrame& frame,
                                                           const corelib::ImageBounds& bounds,
                                                           std::string& error);

// Whether the frame is handed as YUV (I420, NV12 or NV21).
bool IsYuv(const CameraFrame& frame);
// A YUV frame's planes packed as I420: Y (width x height), then U and V (each at half width and
// height, rounded up), the top row first. Call it on a frame CameraFrameToRgba took.
std::vector<std::uint8_t> CameraFrameToI420(const CameraFrame& frame);

}  // namespace glimmora::embedding
