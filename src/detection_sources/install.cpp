/*
 * Names the libraries this one depends on and provides its three services to a runtime.
 */
#include "detection_sources/install.h"

#include "detection/install.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/host_camera_frames.h"
#include "detection_sources/videodecet.h"
#include "platform/editor/install.h"
#include "platform/host/install.h"
#include "platform/videocapture/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

// The header's extern declaration gives this constexpr object external linkage, so other libraries
// can point to it as this one points to its own dependencies.
constexpr runtime::Library kLibrary{
    "detection_sources",
    {&detection::kLibrary, &render::kLibrary, &host::kLibrary, &editor::kLibrary, &videocapture::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<DesktopSources>();
  runtime.Provide<HostCameraFrames>();
  runtime.Provide<videodecet>();
}

}  // namespace glimmora::detection_sources
