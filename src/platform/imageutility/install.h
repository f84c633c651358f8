#pragma once
// The lipstick scenes' image work in a runtime: nothing of its own.
#include "runtime/library.h"

namespace glimmora::imageutility {

extern const runtime::Library kLibrary;

}  // namespace glimmora::imageutility
