#pragma once
// The detection sources in a runtime: the selector of the current platform's source and the desktop
// sources it may choose from (none until a desktop host installs them).
#include "detection/install.h"
#include "platform/editor/install.h"
#include "platform/host/install.h"
#include "platform/videocapture/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::detection_sources {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "detection_sources",
    {&detection::kLibrary, &render::kLibrary, &host::kLibrary, &editor::kLibrary, &videocapture::kLibrary},
    &Install};

}  // namespace glimmora::detection_sources
