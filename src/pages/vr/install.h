#pragma once
// The VR player's entry main_vr (main_vr.h), by its name and its module's path with the page entries.
#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "scenefx/install.h"

namespace glimmora::pages::vr {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_vr",
    {&core::kLibrary, &corelib::kLibrary, &feature::kLibrary, &engine::kLibrary, &render::kLibrary,
     &tamrixcore::kLibrary, &scenefx::kLibrary, &pages::shell::kLibrary},
    &Install};

}  // namespace glimmora::pages::vr
