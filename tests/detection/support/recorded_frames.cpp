#include "detection/support/recorded_frames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/tamrixcore/pixel_stream.h"
#include "platform/videocapture/frame_decoding.h"

namespace glimmora::detection::testing {

void WriteJpegFrames(const std::filesystem::path& folder, int count, int width, int height) {
  std::filesystem::create_directories(folder);
  for (int k = 1; k <= count; ++k) {
    tamrixcore::PixelStream frame;
    frame.size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
    frame.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
      frame.pixels[i] = static_cast<std::uint8_t>(20 * k);
      frame.pixels[i + 1] = 128;
      frame.pixels[i + 2] = 64;
      frame.pixels[i + 3] = 255;
    }
    const std::vector<std::uint8_t> jpeg = videocapture::EncodeJpeg(frame, 95);
    ASSERT_FALSE(jpeg.empty());
    char name[32];
    std::snprintf(name, sizeof name, "output%04d.jpg", k);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  }
}

std::string PersonBlock(int faceCode, int handLeft, int handCode, float x0, float y0) {
  std::string block;
  for (int k = 0; k < 106; ++k) block += " " + std::to_string(x0 + k) + " " + std::to_string(y0 + 2.0f * k);
  block += " 1 2 3 100 200 300 400 " + std::to_string(faceCode);
  block += " " + std::to_string(handLeft) + " 600 " + std::to_string(handLeft + 50) + " 650 125 625 " +
           std::to_string(handCode);
  return block;
}

std::string FaceBlock(bool extended, float x0, float y0) {
  std::string block;
  for (int k = 0; k < 106; ++k) block += " " + std::to_string(x0 + k) + " " + std::to_string(y0 + 2.0f * k);
  for (int k = 0; k < 134; ++k)
    block += extended ? " " + std::to_string(x0 + 200 + k) + " " + std::to_string(y0 + 3.0f * k) : " -1 -1";
  block += " 1 2 3 100 200 300 400";
  for (int k = 0; k < 106; ++k) block += " 1";
  return block + " -1 0 -1";
}

}  // namespace glimmora::detection::testing
