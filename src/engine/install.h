#pragma once
// The engine layer in a runtime: its module object, component hook registry, scene manager extension and
// keyboard delegate, and its installation steps (engine/layer/tamrixengine.h).
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "runtime/library.h"

namespace glimmora::engine {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"engine",
                                           {&core::kLibrary, &bundle_loading::kLibrary, &tamrixcore::kLibrary,
                                            &vision::kLibrary, &blueprint_events::kLibrary},
                                           &Install};

}  // namespace glimmora::engine
