#pragma once
// The avatar app's entry main_vtuber (main_vtuber.h), by name with the page entries, and the root of
// its desktop test data (avatar_test_root.h).
#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/avatarhub/install.h"
#include "platform/corelib/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"
#include "scenefx/install.h"

namespace glimmora::pages::vtuber {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_vtuber",
    {&core::kLibrary, &corelib::kLibrary, &feature::kLibrary, &engine::kLibrary, &render::kLibrary,
     &tamrixcore::kLibrary, &host::kLibrary, &avatarhub::kLibrary, &scenefx::kLibrary,
     &pages::shell::kLibrary},
    &Install};

}  // namespace glimmora::pages::vtuber
