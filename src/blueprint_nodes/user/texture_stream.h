#pragma once
// TextureStream: a picture's pixels as a value on a pin (the stream a host handed over, or the source
// pixels of a texture), read-only.
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "value/native_object.h"

namespace glimmora::blueprint {

class TextureStream : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TextureStream(tamrixcore::PixelStreamPtr stream) : stream_(std::move(stream)) {}
  const tamrixcore::PixelStreamPtr& Stream() const { return stream_; }

 private:
  tamrixcore::PixelStreamPtr stream_;
};

}  // namespace glimmora::blueprint
