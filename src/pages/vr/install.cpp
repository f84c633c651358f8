#include "pages/vr/install.h"

#include <memory>

#include "feature/page_entry.h"
#include "pages/vr/main_vr.h"
#include "runtime/runtime.h"

namespace glimmora::pages::vr {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  for (const char* name : {kMainVR, kMainVRShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<main_vr>(rt); });
}

}  // namespace glimmora::pages::vr
