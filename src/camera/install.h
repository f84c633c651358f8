#pragma once
// The camera entry's library in a runtime: the record relay, the adapters that put the sticker system
// and the mini-game host into their slots, and the package scripts' collector.
#include "runtime/library.h"

namespace glimmora::camera {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::camera
