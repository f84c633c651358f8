/*
 * Copies the planes of decoded frames into RGBA8 streams without any colour conversion, so luma
 * and chroma bytes arrive unchanged. Setup() comes first: it derives the expected plane shapes
 * from the frame parameters and allocates a stream for each. PutVideoFrame() then checks a frame
 * against those shapes and overwrites the same streams, so a pointer from GetTextureStream() shows
 * the new pixels until another Setup() replaces the streams. There is no locking, so reading a
 * stream while a frame is being put needs outside synchronisation.
 */
#include "platform/videoprocess/frame_converter.h"

#include <string>

#include "platform/corelib/log.h"

namespace glimmora::videoprocess {
namespace {

void Error(const std::string& text) {
  corelib::LogError(text);
}

// Leaves data empty: the expected planes serve as shapes only, and their stride is the tightly
// packed one.
Plane Shape(int width, int height, int channels) {
  Plane p;
  p.width = width;
  p.height = height;
  p.channels = channels;
  p.stride = width * channels;
  return p;
}

std::string Describe(const Plane& p) {
  return std::to_string(p.width) + "x" + std::to_string(p.height) + "x" + std::to_string(p.channels);
}

// The stride may exceed the row's own bytes: a 100 x 50 plane of one channel with stride 128
// passes if it holds at least 6400 bytes.
bool Fits(const Plane& given, const Plane& expected) {
  return given.width == expected.width && given.height == expected.height &&
         given.channels == expected.channels && given.stride >= given.width * given.channels &&
         given.data.size() >= static_cast<std::size_t>(given.stride) * static_cast<std::size_t>(given.height);
}

void ToRGBA(const Plane& plane, TextureStream& out) {
  out.width = plane.width;
  out.height = plane.height;
  // The fill supplies alpha 255 for planes of one to three channels, as the loop below writes
  // alpha only from a fourth channel.
  out.pixels.assign(static_cast<std::size_t>(plane.width) * plane.height * 4, 255);
  for (int y = 0; y < plane.height; ++y) {
    const std::uint8_t* row = plane.data.data() + static_cast<std::size_t>(y) * plane.stride;
    std::uint8_t* px = out.pixels.data() + static_cast<std::size_t>(y) * plane.width * 4;
    for (int x = 0; x < plane.width; ++x, px += 4, row += plane.channels) {
      switch (plane.channels) {
        case 1:
          px[0] = px[1] = px[2] = row[0];
          break;
        case 2:
          px[0] = row[0];
          px[1] = row[1];
          px[2] = 0;
          break;
        default:
          for (int c = 0; c < plane.channels && c < 4; ++c) px[c] = row[c];
      }
    }
  }
}

}  // namespace

// The length of data is not checked here; PutVideoFrame() refuses the plane if it is too short.
Plane MakePlane(int width, int height, int channels, std::vector<std::uint8_t> data) {
  Plane p = Shape(width, height, channels);
  p.data = std::move(data);
  return p;
}

// Only the pixel format and size count here; the orders, colour settings, rotation and flip do not
// alter the shapes.
std::optional<std::vector<Plane>> ExpectedPlanes(const FrameParam& param) {
  const int w = param.GetWidth(), h = param.GetHeight();
  // Rounding up keeps a chroma sample for the last odd column and row: a 5 x 3 frame has 3 x 2
  // chroma planes.
  const int hw = (w + 1) / 2, hh = (h + 1) / 2;
  switch (param.GetPixelFormat()) {
    case PF_I420:
      return std::vector<Plane>{Shape(w, h, 1), Shape(hw, hh, 1), Shape(hw, hh, 1)};
    case PF_I444:
      return std::vector<Plane>{Shape(w, h, 1), Shape(w, h, 1), Shape(w, h, 1)};
    case PF_I420SP:
      return std::vector<Plane>{Shape(w, h, 1), Shape(hw, hh, 2)};
    case PF_RGB:
      return std::vector<Plane>{Shape(w, h, 3)};
    case PF_RGBA:
      return std::vector<Plane>{Shape(w, h, 4)};
    case PF_GRAY:
      return std::vector<Plane>{Shape(w, h, 1)};
    default:
      return std::nullopt;
  }
}

bool VideoFrameToTextureStream::Setup(const FrameParam& param) {
  // Cleared before the checks, so a failed Setup() leaves no streams from an earlier one.
  expected_.clear();
  streams_.clear();
  if (param.GetWidth() < 1 || param.GetHeight() < 1) {
    Error("VideoFrameToTextureStream: a frame size below 1 cannot be set up");
    return false;
  }
  std::optional<std::vector<Plane>> planes = ExpectedPlanes(param);
  if (!planes) {
    Error("VideoFrameToTextureStream: pixel format " + std::to_string(param.GetPixelFormat()) +
          " is not taken");
    return false;
  }
  expected_ = std::move(*planes);
  for (const Plane& p : expected_) {
    auto stream = std::make_shared<TextureStream>();
    stream->width = p.width;
    stream->height = p.height;
    // Until the first frame is put, a stream reads as transparent black.
    stream->pixels.assign(static_cast<std::size_t>(p.width) * p.height * 4, 0);
    streams_.push_back(std::move(stream));
  }
  return true;
}

std::shared_ptr<const TextureStream> VideoFrameToTextureStream::GetTextureStream(int index) const {
  if (index < 0 || index >= GetTextureStreamCount()) return nullptr;
  return streams_[static_cast<std::size_t>(index)];
}

bool VideoFrameToTextureStream::PutVideoFrame(const VideoFrame& frame) {
  if (frame.planes.size() != expected_.size()) {
    Error("VideoFrameToTextureStream: the frame has " + std::to_string(frame.planes.size()) +
          " planes, not " + std::to_string(expected_.size()));
    return false;
  }
  // Every plane is checked before the first is converted; otherwise a bad last plane would leave
  // the streams holding parts of two frames.
  for (std::size_t i = 0; i < expected_.size(); ++i)
    if (!Fits(frame.planes[i], expected_[i])) {
      Error("VideoFrameToTextureStream: plane " + std::to_string(i) + " is " + Describe(frame.planes[i]) +
            ", not " + Describe(expected_[i]));
      return false;
    }
  for (std::size_t i = 0; i < expected_.size(); ++i) ToRGBA(frame.planes[i], *streams_[i]);
  return true;
}

}  // namespace glimmora::videoprocess
