#pragma once
// The 3D avatar assembly's library in a runtime: the event observer (EventObserver), the receivers
// the facade drives (Receivers), the facade halvine3D, and the script modules "halvine3d.halvine3d",
// "halvine3d.defined" and "halvine3d.utility".
#include "avatar/emoji/install.h"
#include "core/install.h"
#include "feature/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::avatar::halvine3d {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "avatar_halvine3d",
    {&core::kLibrary, &script::kLibrary, &feature::kLibrary, &avatar::emoji::kLibrary, &render::kLibrary},
    &Install};

}  // namespace glimmora::avatar::halvine3d
