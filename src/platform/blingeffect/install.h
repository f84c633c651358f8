#pragma once
// The sparkle detector in a runtime: nothing of its own.
#include "runtime/library.h"

namespace glimmora::blingeffect {

extern const runtime::Library kLibrary;

}  // namespace glimmora::blingeffect
