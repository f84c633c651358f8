#pragma once
// What the page entries share (the pages' shell), over the page entry of feature/page_entry.h: the
// frame clock, the callback registries, the input dispatch onto the event bus and the debug bracket
// of their host-called operations, and the page entry of the shell (page.h). The pages' libraries
// below src/pages build on it.
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "feature/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::pages::shell {

inline constexpr runtime::Library kLibrary{
    "pages_shell",
    {&core::kLibrary, &feature::kLibrary, &blueprint_events::kLibrary, &host::kLibrary, &tamrixcore::kLibrary,
     &bundle_loading::kLibrary},
    nullptr};

}  // namespace glimmora::pages::shell
