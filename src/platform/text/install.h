#pragma once
// Fonts of the engine's text sets in a runtime: nothing of their own (fonts load through the core library).
#include "runtime/library.h"

namespace glimmora::text {

extern const runtime::Library kLibrary;

}  // namespace glimmora::text
