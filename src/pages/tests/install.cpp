#include "pages/tests/install.h"

#include "feature/page_entry.h"
#include "pages/tests/main_test.h"
#include "pages/tests/main_test_metal.h"
#include "runtime/runtime.h"

namespace glimmora::pages::tests {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<MainTest>({kMainTest, kMainTestShort});
  entries.Register<MainTestMetal>({kMainTestMetal, kMainTestMetalShort});
}

}  // namespace glimmora::pages::tests
