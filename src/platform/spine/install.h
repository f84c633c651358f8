#pragma once
// The Spine runtime's stand-in in a runtime: nothing of its own (its files read through the core library).
#include "runtime/library.h"

namespace glimmora::spine {

extern const runtime::Library kLibrary;

}  // namespace glimmora::spine
