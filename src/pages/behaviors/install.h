#pragma once
// The behaviours that gift scenes carry, registered by class name (scene bundles store it) and at
// their module paths ("assets/script/behavior/<name>", also as "scrs:behavior/<name>"):
// CustomGiftConfigBehavior (the gift's customisable parts and their configuration file),
// CustomGiftControllerBehavior (play, preview and the capture picture handed to the host; its module
// file is spelt CustomGiftControlerBehavior) and SavePngBehavior (a camera recorded as numbered PNG
// files).
#include "runtime/library.h"

namespace glimmora::pages::behaviors {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::behaviors
