#include "pages/imageeffect/install.h"

#include <memory>

#include "feature/page_entry.h"
#include "pages/imageeffect/denoise_test.h"
#include "runtime/runtime.h"

namespace glimmora::pages::imageeffect {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  for (const char* name : {kDenoiseTest, kDenoiseTestShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<DenoiseTest>(rt); });
}

}  // namespace glimmora::pages::imageeffect
