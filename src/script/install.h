#pragma once
// The script host of package scripts (Lua 5.4) in a runtime.
#include "runtime/library.h"

namespace glimmora::script {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::script
