/*
 * Describes the shell library to the runtime, with the libraries it builds on and its install
 * step, and in that step registers the check page's factory.
 */
#include "pages/shell/install.h"

#include <memory>

#include "blueprint_events/install.h"
#include "blueprint_nodes/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/shell/check_page.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::pages::shell {

// The extern declaration in the header gives this constant external linkage; without it, constexpr
// would keep the name private to this source.
constexpr runtime::Library kLibrary{
    "pages_shell",
    {&core::kLibrary, &feature::kLibrary, &blueprint_events::kLibrary, &host::kLibrary, &tamrixcore::kLibrary,
     &bundle_loading::kLibrary, &render::kLibrary, &blueprint_nodes::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The factory captures nothing and builds a new page on each call from the runtime it is passed.
  runtime.Get<feature::PageEntries>().Register(
      kShellCheck, [](runtime::Runtime& rt) { return std::make_unique<ShellCheckPage>(rt); });
}

}  // namespace glimmora::pages::shell
