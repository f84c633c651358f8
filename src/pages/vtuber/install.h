#pragma once
// The avatar app's entry main_vtuber (main_vtuber.h), by name with the page entries, and the root of
// its desktop test data (avatar_test_root.h).
#include "runtime/library.h"

namespace glimmora::pages::vtuber {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::vtuber
