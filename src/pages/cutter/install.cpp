/*
 * Registers the video-editing page with the runtime. Install first provides the long-lived
 * services, then the script modules, and last a factory for the page under kMainCutter. The page
 * itself is made only when that factory runs, and its constructor then fetches the services by
 * type, so they must have been provided by then.
 */
#include "pages/cutter/install.h"

#include <memory>

#include "blueprint_events/install.h"
#include "core/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/cutter/android_ios_video_cutter.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/main_cutter.h"
#include "pages/cutter/script_modules.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "pages/cutter/video_cutter.h"
#include "pages/cutter/windows_video_cutter.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"
#include "script/install.h"

namespace glimmora::pages::cutter {

constexpr runtime::Library kLibrary{
    "pages_cutter",
    {&core::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &render::kLibrary, &script::kLibrary,
     &feature::kLibrary, &scenefx::kLibrary, &blueprint_events::kLibrary, &host::kLibrary,
     &pages::shell::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // Both sources are provided first because VideoCutter takes references to them.
  AndroidIosVideoCutter& phones = runtime.Provide(std::make_shared<AndroidIosVideoCutter>());
  WindowsVideoCutter& windows = runtime.Provide(std::make_shared<WindowsVideoCutter>(runtime));
  runtime.Provide(std::make_shared<VideoCutter>(phones, windows));
  runtime.Provide(std::make_shared<AudioStretch>());
  runtime.Provide(std::make_shared<AudioRecord>());
  runtime.Provide(std::make_shared<SmartEnhanceProxy>());
  RegisterScriptModules(runtime);
  // The factory captures nothing and builds the page on the runtime it is handed, giving the
  // caller sole ownership.
  runtime.Get<feature::PageEntries>().Register(
      kMainCutter, [](runtime::Runtime& rt) { return std::make_unique<main_cutter>(rt); });
}

}  // namespace glimmora::pages::cutter
