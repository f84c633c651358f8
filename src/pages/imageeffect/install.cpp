/*
 * Registers the denoise test page with the runtime's page entries, as the install step of this
 * library.
 */
#include "pages/imageeffect/install.h"

#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/imageeffect/denoise_test.h"
#include "pages/shell/install.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "sticker/install.h"

namespace glimmora::pages::imageeffect {

// Install asks the runtime for feature::PageEntries, so the feature library has to stay in this
// list. The extern declaration in the header gives this constexpr object external linkage; without
// it, other libraries could not refer to it.
constexpr runtime::Library kLibrary{
    "pages_imageeffect",
    {&core::kLibrary, &corelib::kLibrary, &detection::kLibrary, &detection_sources::kLibrary,
     &feature::kLibrary, &pages::shell::kLibrary, &tamrixcore::kLibrary, &render::kLibrary,
     &sticker::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<DenoiseTest>({kDenoiseTest, kDenoiseTestShort});
}

}  // namespace glimmora::pages::imageeffect
