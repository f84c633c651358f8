/*
 * Sets up what the avatar app's page needs in a runtime: the service that locates its desktop test
 * data, and a factory for the page under its name. The page fetches that service when it
 * initialises on a desktop.
 */
#include "pages/vtuber/install.h"

#include <memory>

#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/shell/install.h"
#include "pages/vtuber/avatar_test_root.h"
#include "pages/vtuber/main_vtuber.h"
#include "platform/avatarhub/install.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"

namespace glimmora::pages::vtuber {

constexpr runtime::Library kLibrary{
    "pages_vtuber",
    {&core::kLibrary, &corelib::kLibrary, &feature::kLibrary, &engine::kLibrary, &render::kLibrary,
     &tamrixcore::kLibrary, &host::kLibrary, &avatarhub::kLibrary, &scenefx::kLibrary,
     &pages::shell::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The service keeps a reference to the file system, which is why corelib stands among the
  // libraries above.
  runtime.Provide(std::make_shared<AvatarTestRoot>(runtime.Get<corelib::IFileSystem>()));
  // The factory makes each page with default options.
  runtime.Get<feature::PageEntries>().Register(
      kMainVtuber, [](runtime::Runtime& rt) { return std::make_unique<main_vtuber>(rt); });
}

}  // namespace glimmora::pages::vtuber
