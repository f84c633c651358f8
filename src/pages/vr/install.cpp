#include "pages/vr/install.h"

#include "feature/page_entry.h"
#include "pages/vr/main_vr.h"
#include "runtime/runtime.h"

namespace glimmora::pages::vr {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<main_vr>({kMainVR, kMainVRShort});
}

}  // namespace glimmora::pages::vr
