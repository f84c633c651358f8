#pragma once
// The value model in a runtime: the class table of its native types, the type ids it records and the
// shared texts of its table keys.
#include "runtime/library.h"

namespace glimmora::value {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::value
