#pragma once
// The model tool in a runtime: the tool entry "modeltool", registered by name with the page entries a
// test host loads (feature/page_entry.h).
#include "avatar/cartoon/install.h"
#include "avatar/emoji/install.h"
#include "core/install.h"
#include "feature/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::editor::modeltool {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_modeltool",
    {&feature::kLibrary, &render::kLibrary, &core::kLibrary, &avatar::emoji::kLibrary,
     &avatar::cartoon::kLibrary, &tamrixcore::kLibrary},
    &Install};

}  // namespace glimmora::editor::modeltool
