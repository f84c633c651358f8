#pragma once
// The sticker system in a runtime: its entry, the version-1 trigger behaviour, the element managers,
// the hair render target (hairtarget) and the random generator of its transitions.
#include "behaviortree/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "sound/install.h"

namespace glimmora::sticker {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "sticker",
    {&render::kLibrary, &core::kLibrary, &detection::kLibrary, &detection_sources::kLibrary, &host::kLibrary,
     &behaviortree::kLibrary, &sound::kLibrary, &feature::kLibrary},
    &Install};

}  // namespace glimmora::sticker
