/*
 * Makes the two test pages loadable: kLibrary names the libraries they rest on and hands the
 * runtime Install, which registers each page under its full and its short module name.
 */
#include "pages/tests/install.h"

#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/cam/install.h"
#include "pages/shell/install.h"
#include "pages/tests/main_test.h"
#include "pages/tests/main_test_metal.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"

namespace glimmora::pages::tests {

// Has external linkage through the extern declaration in install.h; a namespace-scope constexpr
// without one would stay local to this file.
constexpr runtime::Library kLibrary{
    "pages_tests",
    {&core::kLibrary, &engine::kLibrary, &feature::kLibrary, &pages::cam::kLibrary, &pages::shell::kLibrary,
     &host::kLibrary, &tamrixcore::kLibrary, &render::kLibrary, &scenefx::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<MainTest>({kMainTest, kMainTestShort});
  entries.Register<MainTestMetal>({kMainTestMetal, kMainTestMetalShort});
}

}  // namespace glimmora::pages::tests
