#pragma once
// The line simulation in a runtime: nothing of its own.
#include "runtime/library.h"

namespace glimmora::lineeffect {

extern const runtime::Library kLibrary;

}  // namespace glimmora::lineeffect
