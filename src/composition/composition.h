#pragma once
// The composition root: the one place that composes a whole runtime. It installs the leaves of the
// library graph (kLibrary, composition/install.h), and with them every library, each after the
// libraries it builds on; the host's choices (its flags, GPU device, bridge and desktop detection
// sources) apply as the graph installs. The embedding API, the desktop host and the tests of the
// features compose their runtimes through it; the tests of one library install that library, and
// with it what it builds on.
#include <memory>
#include <string>
#include <vector>

#include "camera/host_settings.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::gpu {
class IDevice;
}
namespace glimmora::gpu_engine {
class GpuRenderDevice;
}
namespace glimmora::host {
class Dovrapp;
}
namespace glimmora::composition {

// The desktop detection sources the selector may choose from (a desktop host's choice; the device
// source of a phone host needs none).
enum class DesktopDetection {
  None,                // no desktop source: a desktop runtime says "no desktop detection source is available"
  Recorded,            // the recorded frames and their point file (test:palm/)
  Webcam,              // the first webcam alone: none when it does not open
  WebcamThenRecorded,  // the first webcam, falling back on the recorded frames when none opens
};

// The device camera of the engine's camera system (a desktop host's choice; none: the runtime has no
// camera system).
struct DeviceCamera {
  enum class Source { None, Recorded, Webcam };
  Source source = Source::None;
  std::vector<std::string> images{};  // Recorded: the images in play order
  std::string points{};               // Recorded: their point file (none: faceless frames)
};

struct Composition {
  // The host's globals, applied before anything installs.
  camera::HostSettings settings{};
  // The host bridge; none: the runtime goes without the host's services.
  std::shared_ptr<host::Dovrapp> bridge{};
  // The GPU device the engine draws on, used by reference: the caller keeps it alive and calls
  // Uninstall before it goes. None: the null device, which draws nothing.
  gpu::IDevice* device = nullptr;
  DesktopDetection desktop = DesktopDetection::None;
  DeviceCamera deviceCamera{};
};

// Installs every library into the runtime (current on this thread) as the composition says; answers
// the engine's render device on the GPU device, or null without one.
std::shared_ptr<gpu_engine::GpuRenderDevice> Install(runtime::Runtime& runtime,
                                                     const Composition& composition);

// Puts the null device back and lets the engine go of every GPU resource, while the GPU device (and
// its context, current) still stand.
void Uninstall(runtime::Runtime& runtime);

}  // namespace glimmora::composition
