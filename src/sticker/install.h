#pragma once
// The sticker system in a runtime: its entry, the version-1 trigger behaviour, the element managers,
// the hair render target (hairtarget) and the random generator of its transitions.
#include "runtime/library.h"

namespace glimmora::sticker {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::sticker
