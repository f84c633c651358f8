#pragma once
// The older face-driven heads' library in a runtime: the face-mesh model's module `facemesh` and the
// blendshape head's module `blendshape`, which scripts reach as the modules "facemesh" and
// "blendshape"; and the shape-model head (shapehead::orvelblendshape), which the blendshape transfer
// demo page builds.
#include "avatar/emoji/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/shapemodel/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::avatar::heads {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_heads",
    {&avatar::emoji::kLibrary, &detection_sources::kLibrary, &detection::kLibrary, &mlservice::kLibrary,
     &host::kLibrary, &face::kLibrary, &core::kLibrary, &render::kLibrary, &script::kLibrary,
     &shapemodel::kLibrary},
    &Install};

}  // namespace glimmora::avatar::heads
