#pragma once
// The GPU device in a runtime: nothing of its own (a host makes its device and hands it to the engine).
#include "runtime/library.h"

namespace glimmora::gpu {

extern const runtime::Library kLibrary;

}  // namespace glimmora::gpu
