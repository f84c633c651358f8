#pragma once
// IGraphicSystem: the engine's graphics service (a service of the runtime). SaveToPng writes a pixel
// stream as a PNG file with stb's PNG writer: the path's prefix, if any, resolved by the file service
// (a path without one is used as it stands), the file replaced. RGBA, RGB and one-channel streams are
// written with their own channel count. False, with a logged error naming the path, for a stream that
// is not well formed, a path the file service refuses and a file that cannot be written.
//
// SaveToPng is virtual so that a host or a test may file a graphics system of its own (one that
// records the paths it is handed) in place of this one.
#include <string>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::corelib {
class IFileSystem;
}  // namespace glimmora::corelib

namespace glimmora::runtime {
class Runtime;
}  // namespace glimmora::runtime

namespace glimmora::tamrixcore {

class IGraphicSystem {
 public:
  explicit IGraphicSystem(runtime::Runtime& runtime);
  virtual ~IGraphicSystem() = default;
  IGraphicSystem(const IGraphicSystem&) = delete;
  IGraphicSystem& operator=(const IGraphicSystem&) = delete;

  virtual bool SaveToPng(const std::string& path, const PixelStream& stream);

 private:
  corelib::IFileSystem& files_;
};

// The stream's pixels as a PNG file at an operating-system path, with stb's writer; false (nothing
// logged) when the stream is not well formed or the file cannot be written.
bool WritePngFile(const std::string& path, const PixelStream& stream);

}  // namespace glimmora::tamrixcore
