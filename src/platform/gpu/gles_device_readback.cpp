// Read-back of the GLES device: a colour attachment into a CPU image, rows top-down.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/gles_device_state.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

using corelib::ILogSystem;

// The target to read, or null with the reason logged.
const RenderTargetRecord* ReadableTarget(const GlesDevice::State& state, RenderTargetHandle target,
                                         Attachment attachment, ILogSystem& log) {
  // A record without storage is a host frame buffer, and the checks below split on that.
  const RenderTargetRecord* record = state.Target(target);
  if (!record) {
    log.Error("ReadPixels: unknown render target");
    return nullptr;
  }
  if (attachment == Attachment::DepthStencil) {
    log.Error("ReadPixels: only colour attachments can be read");
    return nullptr;
  }
  const int index = static_cast<int>(attachment);
  // The index must be below the count: with one colour attachment, 0 passes and 1 is refused.
  if (record->storage && index >= record->desc.color_attachments) {
    log.Error("ReadPixels: the target has no colour attachment " + std::to_string(index));
    return nullptr;
  }
  if (!record->storage && index != 0) {
    log.Error("ReadPixels: a host frame buffer is read at colour attachment 0 only");
    return nullptr;
  }
  return record;
}

void BindForReading(const RenderTargetRecord& record, Attachment attachment) {
  // Only the read binding changes, so the frame buffer bound for drawing stays as it was.
  glBindFramebuffer(GL_READ_FRAMEBUFFER,
                    record.storage ? record.storage->framebuffer : record.host_framebuffer);
  // Frame buffer 0 is the context's own and has no numbered attachments; its picture is read from
  // GL_BACK.
  if (record.storage || record.host_framebuffer != 0)
    glReadBuffer(GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(attachment));
  else
    glReadBuffer(GL_BACK);
  // Rows must arrive without padding, as the buffers hold exactly width * 4 values a row. With an
  // alignment of 8, a row 3 pixels wide would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// GL rows come bottom-up; images are top-down. One pass, in place, a row at a time through a buffer
// (whole-row copies: a byte-wise swap costs more than the read itself).
void FlipRows(uint8_t* pixels, size_t row, int height) {
  std::vector<uint8_t> held(row);
  // The middle row of an odd height stays put: for 5 rows, 0 swaps with 4 and 1 with 3. A height
  // of 0 or 1 swaps nothing.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* upper = pixels + static_cast<size_t>(top) * row;
    uint8_t* lower = pixels + static_cast<size_t>(bottom) * row;
    std::memcpy(held.data(), upper, row);
    std::memcpy(upper, lower, row);
    std::memcpy(lower, held.data(), row);
  }
}

// A floating-point target reads as floats, turned into bytes while the rows are flipped.
void ReadFloatRows(int width, int height, uint8_t* out) {
  // Counts channels, so it serves as floats in the source and bytes in the output.
  const size_t row = static_cast<size_t>(width) * 4;
  auto values = std::make_unique_for_overwrite<float[]>(row * height);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, values.get());
  for (int y = 0; y < height; ++y) {
    const float* from = values.get() + static_cast<size_t>(y) * row;
    uint8_t* to = out + static_cast<size_t>(height - 1 - y) * row;
    // Values outside 0 to 1 are cut off, and adding 0.5 rounds to nearest: 0.5 gives 128, 1.7
    // gives 255.
    for (size_t x = 0; x < row; ++x)
      to[x] = static_cast<uint8_t>(std::clamp(from[x], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

}  // namespace

// A refused target leaves `into` untouched; a GL error is found only after it has been resized and
// possibly written.
bool GlesDevice::ReadPixelsInto(RenderTargetHandle target, Image& into, Attachment attachment) {
  auto& log = state_->Log();
  if (!target) target = GetOutputTarget();
  const RenderTargetRecord* record = ReadableTarget(*state_, target, attachment, log);
  if (!record) return false;
  // Drains errors left by earlier calls, so the check at the end does not blame this read for
  // them.
  while (glGetError() != GL_NO_ERROR) {
  }
  const int width = record->width, height = record->height;
  const size_t row = static_cast<size_t>(width) * 4;
  into.width = width;
  into.height = height;
  into.channels = 4;
  // An image passed again at the same size keeps its buffer.
  if (into.pixels.size() != row * height) into.pixels.resize(row * height);
  BindForReading(*record, attachment);
  const PixelFormat format = record->storage ? record->storage->key.format : PixelFormat::RGBA8;
  // OpenGL ES reads floating-point colour buffers as GL_FLOAT, not as bytes, so these formats take
  // the other path.
  if (format == PixelFormat::RGBA16F || format == PixelFormat::RG11B10F || format == PixelFormat::RGBA32F) {
    ReadFloatRows(width, height, into.pixels.data());
  } else {
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, into.pixels.data());
    FlipRows(into.pixels.data(), row, height);
  }
  // Unbinds before the error check, so a failed read leaves the same binding as a good one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    log.Error("ReadPixels: GL error " + std::to_string(error));
    return false;
  }
  return true;
}

std::optional<Image> GlesDevice::ReadPixels(RenderTargetHandle target, Attachment attachment) {
  Image image;
  if (!ReadPixelsInto(target, image, attachment)) return std::nullopt;
  return image;
}

}  // namespace glimmora::gpu
