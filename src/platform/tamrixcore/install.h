#pragma once
// The render engine stand-in in a runtime: the engine module, made now (it installs the engine's classes
// and their members), and the shader entity. It draws on the null device until a device is given.
#include "runtime/library.h"

namespace glimmora::tamrixcore {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::tamrixcore
