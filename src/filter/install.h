#pragma once
// The filter library: the package loaders `filter`, `posteffectfilter` and `ombreavfx` (feature
// modules of the camera entry's slots), the runtime's own scripts (BuiltinScripts) and what filter
// scripts reach (ScriptObjects and the modules of api/filter_modules.h).
#include "beauty/install.h"
#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "platform/blingeffect/install.h"
#include "platform/lineeffect/install.h"
#include "posteffect/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"
#include "sound/install.h"

namespace glimmora::filter {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "filter",
    {&feature::kLibrary, &script::kLibrary, &render::kLibrary, &detection_sources::kLibrary,
     &posteffect::kLibrary, &sound::kLibrary, &core::kLibrary, &beauty::kLibrary, &blingeffect::kLibrary,
     &lineeffect::kLibrary},
    &Install};

}  // namespace glimmora::filter
