#pragma once
// The older face-driven heads' library in a runtime: the face-mesh model's module `facemesh`, which
// scripts reach as the module "facemesh".
#include "avatar/emoji/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::avatar::heads {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_heads",
    {&avatar::emoji::kLibrary, &detection_sources::kLibrary, &detection::kLibrary, &mlservice::kLibrary,
     &host::kLibrary, &core::kLibrary, &render::kLibrary, &script::kLibrary},
    &Install};

}  // namespace glimmora::avatar::heads
