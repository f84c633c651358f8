#pragma once
// The mini-game host in a runtime, with the model animation module its games reach by name.
#include "runtime/library.h"

namespace glimmora::minigame {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::minigame
