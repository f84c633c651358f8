/*
 * Ties the camera entry to the libraries it builds on and adds the package scripts to the
 * runtime's garbage collection. Installing kLibrary brings in the libraries it lists first, then
 * runs Install.
 */
#include "camera/install.h"

#include "blueprint/install.h"
#include "blueprint_events/install.h"
#include "detection_sources/install.h"
#include "engine/install.h"
#include "feature/install.h"
#include "feature/script_garbage.h"
#include "minigame/install.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "render/install.h"
#include "runtime/runtime.h"
#include "scenefx/install.h"
#include "script/install.h"
#include "script/script_host.h"
#include "sticker/install.h"

namespace glimmora::camera {

// The extern declaration in install.h gives this constexpr object external linkage; without that
// include it would be local to this file.
constexpr runtime::Library kLibrary{
    "camera",
    {&feature::kLibrary, &detection_sources::kLibrary, &sticker::kLibrary, &minigame::kLibrary,
     &scenefx::kLibrary, &blueprint_events::kLibrary, &blueprint::kLibrary, &script::kLibrary,
     &engine::kLibrary, &render::kLibrary, &host::kLibrary, &pages::shell::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The package scripts' state goes with every full collection the entries ask for.
  runtime.Get<feature::ScriptGarbage>().AddCollector([&runtime] {
    // Looked up at each collection, so a runtime without a script host simply skips this step.
    if (auto* scripts = runtime.Find<script::ScriptHost>()) scripts->Collect();
  });
}

}  // namespace glimmora::camera
