#pragma once
// The expression record's library in a runtime: the module `expressiondetect` (ExpressionDetect) and
// the expression avatar `emoji`, the feature of the camera entry's slot "emoji".
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "platform/face/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::avatar::emoji {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_emoji",
    {&detection_sources::kLibrary, &detection::kLibrary, &mlservice::kLibrary, &host::kLibrary,
     &face::kLibrary, &core::kLibrary, &render::kLibrary, &feature::kLibrary},
    &Install};

}  // namespace glimmora::avatar::emoji
