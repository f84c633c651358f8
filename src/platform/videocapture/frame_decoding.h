#pragma once
// The pixel formats webcams deliver, decoded to RGBA8: packed YUYV 4:2:2 (BT.601, limited range) and
// Motion-JPEG frames (libjpeg-turbo). A frame that does not fill its size, or a JPEG that cannot be
// decoded, gives null (the capture drops it).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::videocapture {

tamrixcore::PixelStreamPtr DecodeYuyv(const std::uint8_t* data, std::size_t bytes, int width, int height,
                                      std::size_t bytesPerLine = 0);
tamrixcore::PixelStreamPtr DecodeMjpeg(const std::uint8_t* data, std::size_t bytes);
// An RGBA8 stream as a baseline JPEG (alpha dropped); empty when the stream is not well formed.
std::vector<std::uint8_t> EncodeJpeg(const tamrixcore::PixelStream& stream, int quality = 90);

}  // namespace glimmora::videocapture
