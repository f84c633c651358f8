#pragma once
// The face morph's library in a runtime: the module `facemorph` (FaceMorph) over the morph mesh, its
// passes and the renderers.
#include "core/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatar::facemorph {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_facemorph", {&render::kLibrary, &face::kLibrary, &host::kLibrary, &core::kLibrary}, &Install};

}  // namespace glimmora::avatar::facemorph
