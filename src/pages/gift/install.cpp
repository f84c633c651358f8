/*
 * Puts the gift player into a runtime: the gift scene's script class, the gift manager, and the
 * page entry that opens main_gift.
 */
#include "pages/gift/install.h"

#include "bundle_loading/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/gift/gift_manager.h"
#include "pages/gift/gift_scene.h"
#include "pages/gift/main_gift.h"
#include "pages/shell/install.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "script/install.h"
#include "value/class_table.h"

namespace glimmora::pages::gift {

// Install reads the page entries out of the runtime, so the feature library has to stay among
// those installed before this one.
constexpr runtime::Library kLibrary{
    "pages_gift",
    {&core::kLibrary, &corelib::kLibrary, &feature::kLibrary, &engine::kLibrary, &render::kLibrary,
     &tamrixcore::kLibrary, &bundle_loading::kLibrary, &script::kLibrary, &pages::shell::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  DescribeGiftSceneClass(runtime, runtime.Get<value::ClassTable>());
  InstallGiftManager(runtime);
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  // One entry under two names: the module path and the short name both lead to main_gift.
  entries.Register<main_gift>({kMainGift, kMainGiftShort});
}

}  // namespace glimmora::pages::gift
