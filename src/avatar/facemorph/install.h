#pragma once
// The face morph's library in a runtime: the morph mesh, its passes and the renderer MorphRendererV2.
#include "core/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatar::facemorph {

inline constexpr runtime::Library kLibrary{
    "avatar_facemorph", {&render::kLibrary, &face::kLibrary, &host::kLibrary, &core::kLibrary}, nullptr};

}  // namespace glimmora::avatar::facemorph
