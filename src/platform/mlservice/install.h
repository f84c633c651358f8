#pragma once
// The machine-learning service stand-in in a runtime: its service feed and the shells of its modules.
#include "runtime/library.h"

namespace glimmora::mlservice {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::mlservice
