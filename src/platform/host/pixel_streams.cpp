// The host's reading and making of the runtime's pixel streams (glimmora/host_bridge.h).
#include "glimmora/host_bridge.h"

#include <utility>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::host {
namespace {

// Formats without a counterpart become Other, so a host can still see the size and bytes of such a
// stream.
PixelLayout LayoutOf(tamrixcore::PixelFormat format) {
  switch (format) {
    case tamrixcore::PF_R8G8B8A8:
      return PixelLayout::RGBA;
    case tamrixcore::PF_R8G8B8:
      return PixelLayout::RGB;
    case tamrixcore::PF_L8:
      return PixelLayout::Gray;
    case tamrixcore::PF_YUV420P:
      return PixelLayout::I420;
    default:
      return PixelLayout::Other;
  }
}

}  // namespace

// The view borrows the stream's bytes, so it is good only while the stream lives and its pixels
// are not reallocated. A null stream gives a default view.
PixelView ViewOf(const PixelStreamPtr& stream) {
  if (!stream) return {};
  return {static_cast<int>(stream->size.x), static_cast<int>(stream->size.y), LayoutOf(stream->format),
          stream->pixels.data(), stream->pixels.size()};
}

PixelStreamPtr MakePixelStream(int width, int height, PixelLayout layout, std::vector<std::uint8_t> pixels) {
  // PF_AUTO marks a layout that cannot be made here. That covers Other and also I420, although
  // ViewOf can report I420.
  const tamrixcore::PixelFormat format = layout == PixelLayout::RGBA   ? tamrixcore::PF_R8G8B8A8
                                         : layout == PixelLayout::RGB  ? tamrixcore::PF_R8G8B8
                                         : layout == PixelLayout::Gray ? tamrixcore::PF_L8
                                                                       : tamrixcore::PF_AUTO;
  if (format == tamrixcore::PF_AUTO) return nullptr;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  stream->format = format;
  stream->pixels = std::move(pixels);
  // The check needs size, format and pixels together, so it runs last; a refused buffer has
  // already been moved in and goes with the stream.
  if (!tamrixcore::IsWellFormed(*stream)) return nullptr;
  return stream;
}

}  // namespace glimmora::host
