#include "pages/vtuber/install.h"

#include <memory>

#include "feature/page_entry.h"
#include "pages/vtuber/avatar_test_root.h"
#include "pages/vtuber/main_vtuber.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::pages::vtuber {

void Install(runtime::Runtime& runtime) {
  runtime.Provide(std::make_shared<AvatarTestRoot>(runtime.Get<corelib::IFileSystem>()));
  runtime.Get<feature::PageEntries>().Register(
      kMainVtuber, [](runtime::Runtime& rt) { return std::make_unique<main_vtuber>(rt); });
}

}  // namespace glimmora::pages::vtuber
