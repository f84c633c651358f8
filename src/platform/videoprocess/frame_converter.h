#pragma once
// VideoFrameToTextureStream: turns the frames of one stream into texture streams, one per plane.
// Planes by pixel format: I420 three (Y, then the two chroma planes at half width and height, rounded
// up), I444 three at full size, I420SP two (Y, then both chroma channels interleaved at half size),
// RGB, RGBA and GRAY one. Each stream holds its plane as RGBA8 pixels: one channel in red, green and
// blue; two channels in red and green; three in red, green and blue; four as they are; alpha 255
// unless the plane has its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/videoprocess/video_frame.h"

namespace glimmora::videoprocess {

struct TextureStream {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, top row first
};

// The planes a frame of the parameters carries: their sizes and channel counts; nothing for a pixel
// format no converter takes.
std::optional<std::vector<Plane>> ExpectedPlanes(const FrameParam& param);

class VideoFrameToTextureStream {
 public:
  // False, logged, for a format no converter takes or a size below 1.
  bool Setup(const FrameParam& param);
  int GetTextureStreamCount() const { return static_cast<int>(streams_.size()); }
  // The stream of a plane (from 0); null out of range.
  std::shared_ptr<const TextureStream> GetTextureStream(int index) const;
  // Converts the frame's planes into the streams; a frame with another number of planes, or a plane
  // of another size or channel count, is refused (logged) and the streams keep what they held.
  bool PutVideoFrame(const VideoFrame& frame);

 private:
  std::vector<Plane> expected_;
  std::vector<std::shared_ptr<TextureStream>> streams_;
};

}  // namespace glimmora::videoprocess
