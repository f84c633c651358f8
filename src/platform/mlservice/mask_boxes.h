#pragma once
// The hair service's box answer for a mask: the box around the mask's pixels at or above a
// threshold, as a run's array holds boxes (pairs of the top-left pixel and the size, in mask pixels,
// y down). What a host that segments the picture itself hands on with its mask.
#include <cstdint>

#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::mlservice {

// One box (two entries) around the pixels whose value (the red channel of an RGBA mask) is at least
// `threshold`; an empty list when there is none, and for a mask that is not one-channel or RGBA8 or
// does not fill its size.
Points BoxAroundMask(const tamrixcore::PixelStream& mask, std::uint8_t threshold = 128);

}  // namespace glimmora::mlservice
