#pragma once
// The behaviours that gift scenes carry, registered by class name (scene bundles store it) and at
// their module paths ("assets/script/behavior/<name>", also as "scrs:behavior/<name>"):
// CustomGiftConfigBehavior (the gift's customisable parts and their configuration file),
// CustomGiftControllerBehavior (play, preview and the capture picture handed to the host; its module
// file is spelt CustomGiftControlerBehavior) and SavePngBehavior (a camera recorded as numbered PNG
// files).
#include "bundle_loading/install.h"
#include "core/install.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::pages::behaviors {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{"pages_behaviors",
                                           {&core::kLibrary, &tamrixcore::kLibrary, &host::kLibrary,
                                            &bundle_loading::kLibrary, &pages::shell::kLibrary},
                                           &Install};

}  // namespace glimmora::pages::behaviors
