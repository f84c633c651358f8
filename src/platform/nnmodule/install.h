#pragma once
// The neural-network module in a runtime: nothing of its own to install (a Net is made by its user
// over the runtime's file service); it builds on the core library.
#include "runtime/library.h"

namespace glimmora::nnmodule {

extern const runtime::Library kLibrary;

}  // namespace glimmora::nnmodule
