#include "pages/gift/install.h"

#include "feature/page_entry.h"
#include "pages/gift/gift_manager.h"
#include "pages/gift/gift_scene.h"
#include "pages/gift/main_gift.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::pages::gift {

void Install(runtime::Runtime& runtime) {
  DescribeGiftSceneClass(runtime, runtime.Get<value::ClassTable>());
  InstallGiftManager(runtime);
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  entries.Register<main_gift>({kMainGift, kMainGiftShort});
}

}  // namespace glimmora::pages::gift
