#pragma once
// The beauty features in a runtime: the skin-smoothing, face-beauty, face-reshape and face-lift
// drivers, and the features' modules in the feature catalogue.
#include "detection_sources/install.h"
#include "feature/install.h"
#include "platform/face/install.h"
#include "platform/imageutility/install.h"
#include "platform/vision/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "sticker/install.h"

namespace glimmora::beauty {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "beauty",
    {&feature::kLibrary, &detection_sources::kLibrary, &render::kLibrary, &vision::kLibrary, &face::kLibrary,
     &sticker::kLibrary, &imageutility::kLibrary},
    &Install};

}  // namespace glimmora::beauty
