#pragma once
// The runtime services a device uses: the log its faults go to, the file service texture and material
// files are read through (inside their package), and the image limits decoded pictures are held to.
// They are bound when the device is installed into a runtime (the engine's render device does it) and
// unbound when it leaves; a device used bare (a tool or a test drawing on it directly) takes the
// services of the runtime current at the call.
#include "platform/gpu/path_resolver.h"

namespace glimmora::corelib {
class IFileSystem;
class ILogSystem;
class ImageLimits;
}  // namespace glimmora::corelib

namespace glimmora::gpu {

struct DeviceServices {
  corelib::ILogSystem* log = nullptr;
  corelib::IFileSystem* files = nullptr;
  const corelib::ImageLimits* limits = nullptr;

  bool Bound() const { return log && files && limits; }
  friend bool operator==(const DeviceServices&, const DeviceServices&) = default;
};

// The services of the runtime current on the calling thread (for a device no runtime bound).
DeviceServices CurrentRuntimeServices();
// Paths through the file service of the runtime current at each call (path_resolver.h).
PathResolver CurrentRuntimePathResolver();

}  // namespace glimmora::gpu
