/*
 * Registers the VR player's page with the page entries under both its module path and its short
 * name, so a host can ask for either. The library lists feature among the libraries it needs
 * because Install fetches the PageEntries service at once.
 */
#include "pages/vr/install.h"

#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/shell/install.h"
#include "pages/vr/main_vr.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"

namespace glimmora::pages::vr {

constexpr runtime::Library kLibrary{
    "pages_vr",
    {&core::kLibrary, &corelib::kLibrary, &feature::kLibrary, &engine::kLibrary, &render::kLibrary,
     &tamrixcore::kLibrary, &scenefx::kLibrary, &pages::shell::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<main_vr>({kMainVR, kMainVRShort});
}

}  // namespace glimmora::pages::vr
