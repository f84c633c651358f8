#pragma once
// The sound players in a runtime: nothing of their own (they play through the host bridge's Sound).
#include "runtime/library.h"

namespace glimmora::sound {

extern const runtime::Library kLibrary;

}  // namespace glimmora::sound
