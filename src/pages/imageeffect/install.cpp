#include "pages/imageeffect/install.h"

#include "feature/page_entry.h"
#include "pages/imageeffect/denoise_test.h"
#include "runtime/runtime.h"

namespace glimmora::pages::imageeffect {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<DenoiseTest>({kDenoiseTest, kDenoiseTestShort});
}

}  // namespace glimmora::pages::imageeffect
