#pragma once
// The bounds of a picture a host hands by pointer (camera frames, segmentation masks): checked before
// anything is allocated or read, so that a size past the device's and the project's limits, a row
// shorter than its pixels, or a buffer shorter than its rows is refused with its reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/corelib/image_limits.h"

namespace glimmora::embedding {

// One plane of a picture: `rows` rows of `rowBytes` bytes each, `stride` bytes apart (0: packed),
// in a buffer of `length` bytes when the host gives it (0: not given).
struct PlaneShape {
  std::int64_t rowBytes = 0, rows = 0;
  std::int64_t stride = 0;
  std::size_t length = 0;
};

// Why a picture of width x height (of `channels` bytes a pixel once taken in) is refused; empty when
// the size is taken. Sizes below 1 and sides past the bounds are refused.
std::string PictureSizeRefusal(const corelib::ImageBounds& bounds, std::int64_t width, std::int64_t height,
                               int channels);
// Why the plane does not fit its buffer; empty when it does. `name` names it in the reason.
std::string PlaneRefusal(const PlaneShape& plane, const std::string& name);
// The plane's stride once 0 has been taken for packed rows.
inline std::int64_t StrideOf(const PlaneShape& plane) {
  return plane.stride == 0 ? plane.rowBytes : plane.stride;
}

}  // namespace glimmora::embedding
