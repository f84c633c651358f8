#pragma once
// The VR player's entry main_vr (main_vr.h), by its name and its module's path with the page entries.
#include "runtime/library.h"

namespace glimmora::pages::vr {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::vr
