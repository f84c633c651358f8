/*
 * Checks a camera frame in RGBA, I420, NV12 or NV21 and copies its planes into tightly packed RGBA
 * or I420 bytes. CameraFrameToRgba runs CameraFrameRefusal itself, and its loops index the planes
 * on the strength of that check. CameraFrameToI420 checks nothing: its caller must pass a frame
 * that CameraFrameRefusal accepts and for which IsYuv is true. Throughout, chroma sizes are halved
 * rounding up, so an odd last row or column still has its chroma sample, and the checks and the
 * loops must agree on this.
 */
#include "embedding/camera_pixels.h"

#include <algorithm>
#include <cstring>

#include "embedding/picture_bounds.h"

namespace glimmora::embedding {
namespace {

std::uint8_t Clamp(float value) {
  return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// BT.601: full range takes Y and chroma over 0..255; video range Y over 16..235, chroma over 16..240.
void YuvToRgba(int y, int u, int v, bool videoRange, std::uint8_t* out) {
  float luma = static_cast<float>(y), cb = static_cast<float>(u - 128), cr = static_cast<float>(v - 128);
  if (videoRange) {
    // Stretches 219 luma steps to 255: 16 becomes 0 and 235 becomes 255. Chroma is already centred
    // on 0, so below it is only scaled.
    luma = (luma - 16.0f) * (255.0f / 219.0f);
    cb *= 255.0f / 224.0f;
    cr *= 255.0f / 224.0f;
  }
  // The sums can leave the byte range, which Clamp catches. In full range y = 128, u = 128, v =
  // 255 gives cr = 127: red 306 is held at 255, green 37.3 becomes 37 and blue stays 128.
  out[0] = Clamp(luma + 1.402f * cr);
  out[1] = Clamp(luma - 0.344136f * cb - 0.714136f * cr);
  out[2] = Clamp(luma + 1.772f * cb);
  out[3] = 255;
}

// A stride of 0 or less means the rows follow each other without padding.
int Stride(const CameraFrame::Plane& plane, int packed) {
  return plane.stride > 0 ? plane.stride : packed;
}

// The 0 for a value outside the enum is what CameraFrameRefusal uses to detect an unknown format.
std::size_t PlaneCount(CameraFrame::Format format) {
  switch (format) {
    case CameraFrame::Format::RGBA:
      return 1;
    case CameraFrame::Format::I420:
      return 3;
    case CameraFrame::Format::NV12:
    case CameraFrame::Format::NV21:
      return 2;
  }
  return 0;
}

// The rows of each plane of the frame's format.
std::vector<PlaneShape> ShapesOf(const CameraFrame& frame) {
  // Widened to 64 bits so that width * 4 cannot overflow for any int width.
  const std::int64_t width = frame.width, height = frame.height;
  // A 5 by 3 frame has 3 by 2 chroma samples; rounding down would leave the last column and row
  // without any.
  const std::int64_t chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  switch (frame.format) {
    case CameraFrame::Format::RGBA:
      return {{width * 4, height}};
    case CameraFrame::Format::I420:
      return {{width, height}, {chromaWidth, chromaHeight}, {chromaWidth, chromaHeight}};
    case CameraFrame::Format::NV12:
    case CameraFrame::Format::NV21:
      // U and V lie side by side, so a chroma row takes two bytes per sample: 6 bytes for a width
      // of 5.
      return {{width, height}, {chromaWidth * 2, chromaHeight}};
  }
  return {};
}

const char* const kPlaneNames[] = {"the first plane", "the second plane", "the third plane"};

}  // namespace

// Answers the first reason found, or an empty text for a frame that can be read. The format and
// plane count are settled before the loop, so frame.planes, shapes and kPlaneNames can share one
// index.
std::string CameraFrameRefusal(const CameraFrame& frame, const corelib::ImageBounds& bounds) {
  const std::size_t count = PlaneCount(frame.format);
  if (count == 0) return "the frame's format is none the runtime takes";
  if (std::string why = PictureSizeRefusal(bounds, frame.width, frame.height, 4); !why.empty()) return why;
  if (frame.planes.size() != count)
    return "the frame has " + std::to_string(frame.planes.size()) + " planes, its format takes " +
           std::to_string(count);
  const std::vector<PlaneShape> shapes = ShapesOf(frame);
  for (std::size_t i = 0; i < count; ++i) {
    if (!frame.planes[i].data) return "a plane of the frame has no pixels";
    // Row length and row count come from the format, stride and size from what the frame claims;
    // PlaneRefusal weighs one against the other.
    PlaneShape shape = shapes[i];
    shape.stride = frame.planes[i].stride;
    shape.length = frame.planes[i].size;
    if (std::string why = PlaneRefusal(shape, kPlaneNames[i]); !why.empty()) return why;
  }
  return {};
}

// The error is overwritten on each call, so it is empty after a success.
std::optional<std::vector<std::uint8_t>> CameraFrameToRgba(const CameraFrame& frame,
                                                           const corelib::ImageBounds& bounds,
                                                           std::string& error) {
  error = CameraFrameRefusal(frame, bounds);
  if (!error.empty()) return std::nullopt;
  const int width = frame.width, height = frame.height;
  const int chromaWidth = (width + 1) / 2;
  // The cast comes first so that the whole product is computed in size_t and not in int.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  switch (frame.format) {
    case CameraFrame::Format::RGBA: {
      // Copied row by row, because a stride larger than width * 4 leaves padding that must not
      // reach the result.
      const int stride = Stride(frame.planes[0], width * 4);
      for (int row = 0; row < height; ++row)
        std::memcpy(&rgba[static_cast<std::size_t>(row) * width * 4],
                    frame.planes[0].data + static_cast<std::size_t>(row) * stride,
                    static_cast<std::size_t>(width) * 4);
      return rgba;
    }
    case CameraFrame::Format::I420: {
      const int ys = Stride(frame.planes[0], width), us = Stride(frame.planes[1], chromaWidth),
                vs = Stride(frame.planes[2], chromaWidth);
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
          // Each 2 by 2 block of pixels shares one chroma sample: row 3, column 5 reads chroma row
          // 1, column 2.
          const std::size_t chroma = static_cast<std::size_t>(row / 2);
          YuvToRgba(frame.planes[0].data[static_cast<std::size_t>(row) * ys + column],
                    frame.planes[1].data[chroma * us + column / 2],
                    frame.planes[2].data[chroma * vs + column / 2], frame.videoRange,
                    &rgba[(static_cast<std::size_t>(row) * width + column) * 4]);
        }
      return rgba;
    }
    case CameraFrame::Format::NV12:
    case CameraFrame::Format::NV21: {
      const int ys = Stride(frame.planes[0], width), cs = Stride(frame.planes[1], chromaWidth * 2);
      const int first = frame.format == CameraFrame::Format::NV12 ? 0 : 1;  // U first, or V first
      for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
          // The halving comes before the doubling, so columns 4 and 5 both land on byte 4, the
          // start of their shared pair.
          const std::uint8_t* pair =
              frame.planes[1].data + static_cast<std::size_t>(row / 2) * cs + (column / 2) * 2;
          YuvToRgba(frame.planes[0].data[static_cast<std::size_t>(row) * ys + column], pair[first],
                    pair[1 - first], frame.videoRange,
                    &rgba[(static_cast<std::size_t>(row) * width + column) * 4]);
        }
      return rgba;
    }
  }
  error = "the frame's format is none the runtime takes";
  return std::nullopt;
}

// The test to make before CameraFrameToI420, which reads a second plane that an RGBA frame does
// not have.
bool IsYuv(const CameraFrame& frame) {
  return frame.format == CameraFrame::Format::I420 || frame.format == CameraFrame::Format::NV12 ||
         frame.format == CameraFrame::Format::NV21;
}

// Repacks the samples without converting them, so video range values stay in video range. The
// result holds all of Y, then U, then V, without padding: a 5 by 3 frame gives 15 + 6 + 6 = 27
// bytes, with U at 15 and V at 21.
std::vector<std::uint8_t> CameraFrameToI420(const CameraFrame& frame) {
  const int width = frame.width, height = frame.height;
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  const std::size_t lumaSize = static_cast<std::size_t>(width) * height;
  const std::size_t chromaSize = static_cast<std::size_t>(chromaWidth) * chromaHeight;
  std::vector<std::uint8_t> planes(lumaSize + 2 * chromaSize);
  const int ys = Stride(frame.planes[0], width);
  for (int row = 0; row < height; ++row)
    std::memcpy(&planes[static_cast<std::size_t>(row) * width],
                frame.planes[0].data + static_cast<std::size_t>(row) * ys, static_cast<std::size_t>(width));
  std::uint8_t* u = &planes[lumaSize];
  std::uint8_t* v = u + chromaSize;
  for (int row = 0; row < chromaHeight; ++row)
    for (int column = 0; column < chromaWidth; ++column) {
      // The packed position in the output, which is the same for U and V; the source positions use
      // each plane's own stride.
      const std::size_t at = static_cast<std::size_t>(row) * chromaWidth + column;
      if (frame.format == CameraFrame::Format::I420) {
        u[at] = frame.planes[1]
                    .data[static_cast<std::size_t>(row) * Stride(frame.planes[1], chromaWidth) + column];
        v[at] = frame.planes[2]
                    .data[static_cast<std::size_t>(row) * Stride(frame.planes[2], chromaWidth) + column];
      } else {
        const std::uint8_t* pair = frame.planes[1].data +
                                   static_cast<std::size_t>(row) * Stride(frame.planes[1], chromaWidth * 2) +
                                   static_cast<std::size_t>(column) * 2;
        // NV12 stores U first and NV21 V first, so the one index picks U and its complement V.
        const int first = frame.format == CameraFrame::Format::NV12 ? 0 : 1;
        u[at] = pair[first];
        v[at] = pair[1 - first];
      }
    }
  return planes;
}

}  // namespace glimmora::embedding
