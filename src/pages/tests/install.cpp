#include "pages/tests/install.h"

#include <memory>

#include "feature/page_entry.h"
#include "pages/tests/main_test.h"
#include "pages/tests/main_test_metal.h"
#include "runtime/runtime.h"

namespace glimmora::pages::tests {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  for (const char* name : {kMainTest, kMainTestShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<MainTest>(rt); });
  for (const char* name : {kMainTestMetal, kMainTestMetalShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<MainTestMetal>(rt); });
}

}  // namespace glimmora::pages::tests
