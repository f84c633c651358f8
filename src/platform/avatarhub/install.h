#pragma once
// The avatar message hub in a runtime.
#include "runtime/library.h"

namespace glimmora::avatarhub {

// The library's own step: the hub, empty. Runtime::Install runs it once.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatarhub
