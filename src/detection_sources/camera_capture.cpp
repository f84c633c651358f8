/*
 * Makes the pairs of texture and pixel stream that stand for the camera picture. The placeholder
 * is built from a constant stream, while BindHostCamera first settles the texture and then lets
 * FrameStream choose the pixels. Pixels handed by the host are taken only when their size equals
 * the frame's; otherwise a fallback stream is made. No state is kept between calls, so the caller
 * holds the result.
 */
#include "detection_sources/camera_capture.h"

#include <vector>

#include "core/logging.h"
#include "detection_sources/detection_names.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::detection_sources {
namespace {

// The source stream scaled to one pixel of the format.
tamrixcore::PixelStreamPtr ScaledStream(tamrixcore::PixelFormat format) {
  // Size, format and byte count agree with each other, so a reader sees a valid, zeroed picture: a
  // format of 4 bytes per pixel gives four zero bytes.
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(1.0f, 1.0f);
  stream->format = format;
  stream->pixels.assign(static_cast<std::size_t>(tamrixcore::BytesPerPixel(format)), 0);
  return stream;
}

// The metadata carries the size and id that CreateResource works from, so it is pushed first. A
// failed creation becomes null, which BindHostCamera reports.
tamrixcore::TexturePtr WrapHostTexture(const FrameSize& size, std::uint32_t texid) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, texid));
  if (!texture->CreateResource()) return nullptr;
  return texture;
}

// The handed stream when it holds a frame of that size.
tamrixcore::PixelStreamPtr OfSize(const tamrixcore::PixelStreamPtr& stream, const FrameSize& size) {
  // Both dimensions must match exactly: a 720 x 1280 stream is refused for a 1280 x 720 frame, so
  // pixels of a differently sized frame are never paired with this texture.
  return stream && stream->size == size ? stream : nullptr;
}

// What detectors and the host read of the frame.
tamrixcore::PixelStreamPtr FrameStream(const tamrixcore::TextureEntity& texture, const FrameSize& size,
                                       tamrixcore::PixelFormat format, bool fullStream,
                                       const HandedCameraFrame* handed) {
  // The two branches don't mix: a full stream never falls back to the handed RGBA pixels, and the
  // other branch never returns the YUV ones.
  if (fullStream) {
    if (handed)
      if (tamrixcore::PixelStreamPtr yuv = OfSize(handed->yuv, size)) return yuv;
    return TextureSourceStream(texture, format);
  }
  if (handed)
    if (tamrixcore::PixelStreamPtr rgba = OfSize(handed->rgba, size)) return rgba;
  return ScaledStream(format);
}

}  // namespace

tamrixcore::PixelStreamPtr TextureSourceStream(const tamrixcore::TextureEntity& texture,
                                               tamrixcore::PixelFormat format) {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = texture.GetSize();
  // The format is only a label given by the caller; the pixels are passed on unconverted.
  stream->format = format;
  stream->pixels = texture.GetSourceStream();
  return stream;
}

CameraCapture MakePlaceholderCapture() {
  const int side = kPlaceholderCaptureSize;
  tamrixcore::PixelStreamPtr stream = tamrixcore::MakeConstStream(side, side, tamrixcore::PF_R8G8B8, 0);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      stream->GetSize(), tamrixcore::ToRGBA8(*stream), tamrixcore::PF_R8G8B8));
  // Requested before the resource is created. TextureSourceStream gets pixels only from a texture
  // that keeps its source.
  texture->SetKeepSource(true);
  texture->CreateResource();
  texture->SetWrap(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE);
  return {texture, stream};
}

std::optional<CameraCapture> BindHostCamera(tamrixcore::Framework& framework, const FrameSize& size,
                                            std::uint32_t texid, tamrixcore::PixelFormat format,
                                            bool fullStream, const HandedCameraFrame* handed) {
  // Texture id and size matter only on the OpenGL path; the other path takes whatever input
  // texture the framework holds, which may be null.
  tamrixcore::TexturePtr texture =
      framework.IsUsingOpenGL() ? WrapHostTexture(size, texid) : framework.GetOrvelInputTex();
  if (!texture) {
    core::ERROR("videodecet:SetTexture: no camera texture to bind; the previous texture stays bound");
    // Nothing has been changed at this point, so a caller that ignores the empty result keeps its
    // earlier capture.
    return std::nullopt;
  }
  return CameraCapture{texture, FrameStream(*texture, size, format, fullStream, handed)};
}

}  // namespace glimmora::detection_sources
